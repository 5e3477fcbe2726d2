// The pixel font: lines broken where a reader expects, letters placed top row first with one
// column between them, each font pixel a whole square at larger scales, and no two characters
// drawn alike.
#include "shell/PixelText.h"

#include <gtest/gtest.h>
#include <map>

namespace quillory::testing {
namespace {

struct WrapCase {
    const char* name;
    const char* text;
    // The most characters a line may hold; 0 sets no limit, so the text is broken at its own line
    // breaks alone.
    int columns;
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

// A line ends at the last gap that fits: a space there is dropped, a slash stays at the end of its
// line. For "in a/b c" at 6 columns, "in a/b" fills the line exactly and the space after it is
// dropped, leaving "c". With no gap at all the word is cut at the limit, so ten letters at 4
// columns give 4, 4 and 2.
TEST_P(Wrapping, BreaksLinesWhereAReaderExpects) {
    EXPECT_EQ(WrapText(GetParam().text, GetParam().columns), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Text, Wrapping,
    ::testing::Values(WrapCase{"LineBreaksOnly", "Sound\nAds", 0, {"Sound", "Ads"}},
                      WrapCase{"FitsUntouched", "Save all", 8, {"Save all"}},
                      WrapCase{"DropsTheSpaceItBreaksAt", "Save all pictures", 9, {"Save all", "pictures"}},
                      WrapCase{"BreaksAfterASlash", "/home/ann/Pictures", 12, {"/home/ann/", "Pictures"}},
                      WrapCase{"LaterSpaceBeatsEarlierSlash", "in a/b c", 6, {"in a/b", "c"}},
                      WrapCase{"HardBreakWithoutAGap", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
                      WrapCase{"EmptyLineKept", "a\n\nb", 0, {"a", "", "b"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The texture as rows of '#' (opaque white) and '.' (clear), top row first.
std::vector<std::string> Rows(const Texture& texture) {
    std::vector<std::string> rows;
    // Texture rows count from the bottom, so the loop runs downwards to put the top row first, as
    // the picture in a test reads.
    for (int y = texture.Height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < texture.Width(); ++x) {
            const Color c = texture.GetPixel(x, y);
            // Texels must be fully clear or fully white; a blended edge fails here before it is
            // rounded to one of the two characters.
            EXPECT_TRUE((c.a == 0.0f && c.r == 0.0f) ||
                        (c.a == 1.0f && c.r == 1.0f && c.g == 1.0f && c.b == 1.0f))
                << "texel " << x << "," << y << " is neither clear nor white";
            row += c.a > 0.5f ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Two letters of five columns with one between them make 11. The capital ends on the seventh row,
// and the two rows below it are there for tails such as that of the y.
TEST(PixelText, LettersSitTopRowFirstWithAColumnBetweenThemAndDescendersBelow) {
    EXPECT_EQ(Rows(*TextTexture({"Hy"}, 1)), (std::vector<std::string>{
                                                 "#...#......",
                                                 "#...#......",
                                                 "#...#.#...#",
                                                 "#####.#...#",
                                                 "#...#.#...#",
                                                 "#...#.#...#",
                                                 "#...#..####",
                                                 "..........#",
                                                 ".......###.",
                                             }));
}

TEST(PixelText, EachFontPixelIsAWholeSquareAtLargerScalesAndLinesStackDownwards) {
    const auto one = TextTexture({".", "'"}, 1);
    const auto three = TextTexture({".", "'"}, 3);
    EXPECT_EQ(three->Width(), one->Width() * 3);
    EXPECT_EQ(three->Height(), one->Height() * 3);
    EXPECT_EQ(TextSize({".", "'"}, 3).y, static_cast<float>(three->Height()));
    const std::vector<std::string> small = Rows(*one);
    const std::vector<std::string> large = Rows(*three);
    for (size_t y = 0; y < large.size(); ++y) {
        for (size_t x = 0; x < large[y].size(); ++x) {
            // Integer division takes each 3 by 3 block back to the one font pixel it came from:
            // large rows 3, 4 and 5 all have to match small row 1.
            ASSERT_EQ(large[y][x], small[y / 3][x / 3]) << "at " << x << "," << y;
        }
    }
    // The full stop on the first line's baseline, the apostrophe at the top of the second.
    EXPECT_EQ(small[6], "..#..");
    // kLinePitch is the distance in rows from the top of one line to the top of the next, so this
    // index is the second line's first row.
    EXPECT_EQ(small[static_cast<size_t>(kLinePitch)], "..#..");
    EXPECT_EQ(small[5], ".....");
}

TEST(PixelText, EveryPrintableCharacterHasALookOfItsOwn) {
    std::map<std::vector<std::string_view>, char> seen;
    for (char c = ' '; c <= '~'; ++c) {
        // The drawn rows are the key, so inserting fails when two characters look the same, and
        // the entry already there names the earlier one for the message.
        const auto [at, inserted] = seen.emplace(GlyphRows(c), c);
        EXPECT_TRUE(inserted) << "'" << c << "' is drawn like '" << at->second << "'";
    }
    EXPECT_EQ(GlyphRows('\t'), GlyphRows('?'));
    // Where char is signed this value is negative, so the glyph lookup has to catch it before it
    // is used as an index; it falls back to the question mark like other characters without a
    // look.
    EXPECT_EQ(GlyphRows(static_cast<char>(0xC3)), GlyphRows('?')) << "a byte of a UTF-8 letter";
}

} // namespace
} // namespace quillory::testing
