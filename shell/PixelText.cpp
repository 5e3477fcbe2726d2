/*
 * Turns strings into pictures of text from a glyph table held in the source. WrapText cuts the
 * text into lines, TextSize measures them, and TextTexture takes its dimensions from TextSize and
 * stamps each set font pixel as a white square. GlyphRows supplies the letters from a table that
 * is split once, on first use, and then shared by all callers. Letters are counted in bytes
 * throughout, so wrapping, measuring and drawing agree on a line's width.
 */
#include "shell/PixelText.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace quillory {

namespace {

// SplitGlyphs keeps views into `rows` instead of copying them, so the text must last as long as
// the program, as the string literals below do.
struct Glyph {
    char letter;
    std::string_view rows; // kGlyphColumns characters per row, rows split by '|'; 7 or 9 rows
};

// Drawn for Quillory: capitals and figures fill the 7 rows above the line, small letters stand 5
// rows high, and only letters that hang below the line have the two rows under it.
constexpr std::array<Glyph, 95> kGlyphs{{
    {' ', ".....|.....|.....|.....|.....|.....|....."},
    {'!', "..#..|..#..|..#..|..#..|..#..|.....|..#.."},
    {'"', ".#.#.|.#.#.|.....|.....|.....|.....|....."},
    {'#', ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#."},
    {'$', "..#..|.####|#.#..|.###.|..#.#|####.|..#.."},
    {'%', "##...|##..#|...#.|..#..|.#...|#..##|...##"},
    {'&', ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#"},
    {'\'', "..#..|..#..|.....|.....|.....|.....|....."},
    {'(', "...#.|..#..|.#...|.#...|.#...|..#..|...#."},
    {')', ".#...|..#..|...#.|...#.|...#.|..#..|.#..."},
    {'*', ".....|..#..|#.#.#|.###.|#.#.#|..#..|....."},
    {'+', ".....|..#..|..#..|#####|..#..|..#..|....."},
    {',', ".....|.....|.....|.....|.....|.....|..#..|..#..|.#..."},
    {'-', ".....|.....|.....|.###.|.....|.....|....."},
    {'.', ".....|.....|.....|.....|.....|.....|..#.."},
    {'/', "....#|....#|...#.|..#..|.#...|#....|#...."},
    {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
    {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."},
    {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
    {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
    {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
    {'5', "#####|#....|####.|....#|....#|#...#|.###."},
    {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
    {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
    {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
    {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
    {':', ".....|.....|..#..|.....|.....|..#..|....."},
    {';', ".....|.....|..#..|.....|.....|..#..|..#..|.#...|....."},
    {'<', "...#.|..#..|.#...|#....|.#...|..#..|...#."},
    {'=', ".....|.....|#####|.....|#####|.....|....."},
    {'>', ".#...|..#..|...#.|....#|...#.|..#..|.#..."},
    {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."},
    {'@', ".###.|#...#|....#|.##.#|#.#.#|#.#.#|.###."},
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "###..|#..#.|#...#|#...#|#...#|#..#.|###.."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', ".###.|..#..|..#..|..#..|..#..|..#..|.###."},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".####|#....|#....|.###.|....#|....#|####."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'[', ".###.|.#...|.#...|.#...|.#...|.#...|.###."},
    {'\\', "#....|#....|.#...|..#..|...#.|....#|....#"},
    {']', ".###.|...#.|...#.|...#.|...#.|...#.|.###."},
    {'^', "..#..|.#.#.|#...#|.....|.....|.....|....."},
    {'_', ".....|.....|.....|.....|.....|.....|.....|#####|....."},
    {'`', ".#...|..#..|.....|.....|.....|.....|....."},
    {'a', ".....|.....|.###.|....#|.####|#...#|.####"},
    {'b', "#....|#....|####.|#...#|#...#|#...#|####."},
    {'c', ".....|.....|.####|#....|#....|#....|.####"},
    {'d', "....#|....#|.####|#...#|#...#|#...#|.####"},
    {'e', ".....|.....|.###.|#...#|#####|#....|.####"},
    {'f', "..##.|.#..#|.#...|###..|.#...|.#...|.#..."},
    {'g', ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###."},
    {'h', "#....|#....|####.|#...#|#...#|#...#|#...#"},
    {'i', "..#..|.....|.##..|..#..|..#..|..#..|.###."},
    {'j', "...#.|.....|..##.|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'k', "#....|#....|#..#.|#.#..|##...|#.#..|#..#."},
    {'l', ".##..|..#..|..#..|..#..|..#..|..#..|.###."},
    {'m', ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#.#.#"},
    {'n', ".....|.....|####.|#...#|#...#|#...#|#...#"},
    {'o', ".....|.....|.###.|#...#|#...#|#...#|.###."},
    {'p', ".....|.....|####.|#...#|#...#|#...#|####.|#....|#...."},
    {'q', ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#"},
    {'r', ".....|.....|#.##.|##..#|#....|#....|#...."},
    {'s', ".....|.....|.####|#....|.###.|....#|####."},
    {'t', ".#...|.#...|###..|.#...|.#...|.#..#|..##."},
    {'u', ".....|.....|#...#|#...#|#...#|#..##|.##.#"},
    {'v', ".....|.....|#...#|#...#|#...#|.#.#.|..#.."},
    {'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#."},
    {'x', ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#"},
    {'y', ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###."},
    {'z', ".....|.....|#####|...#.|..#..|.#...|#####"},
    {'{', "...#.|..#..|..#..|.#...|..#..|..#..|...#."},
    {'|', "..#..|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'}', ".#...|..#..|..#..|...#.|..#..|..#..|.#..."},
    {'~', ".....|.....|.#...|#.#.#|...#.|.....|....."},
}};

// Code 32. The 95 glyphs run from here to '~' (126) without a gap, so a character's code less this
// one is its index in the table.
constexpr char kFirstLetter = ' ';
constexpr std::string_view kEmptyRow = ".....";

using GlyphTable = std::array<std::vector<std::string_view>, kGlyphs.size()>;

// Cuts every glyph into exactly kGlyphRows rows. TextTexture later reads nine rows of five
// characters without checking, so a new or changed glyph must keep to these sizes.
GlyphTable SplitGlyphs() {
    GlyphTable table;
    for (size_t i = 0; i < kGlyphs.size(); ++i) {
        // The table is in character order, so a letter's rows are found by its code.
        assert(kGlyphs[i].letter == static_cast<char>(kFirstLetter + static_cast<int>(i)));
        std::vector<std::string_view>& rows = table[i];
        std::string_view rest = kGlyphs[i].rows;
        // The last row has no bar after it: `bar` is then npos, substr takes all that is left, and
        // `rest` becomes empty, which ends the loop.
        for (size_t bar = rest.find('|'); !rest.empty(); bar = rest.find('|')) {
            rows.push_back(rest.substr(0, bar));
            rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        }
        // Glyphs drawn with 7 rows get two clear ones at the bottom, so letters with and without
        // descenders stand on the same line.
        while (rows.size() < static_cast<size_t>(kGlyphRows)) {
            rows.push_back(kEmptyRow);
        }
        assert(rows.size() == static_cast<size_t>(kGlyphRows));
        assert(std::all_of(rows.begin(), rows.end(), [](std::string_view row) {
            return row.size() == static_cast<size_t>(kGlyphColumns);
        }));
    }
    return table;
}

// Where a line too long for `columns` ends: after the last slash or before the last space that
// keeps it within `columns`, else hard at `columns`.
size_t BreakWithin(std::string_view line, size_t columns) {
    size_t end = 0;
    // Looks one character past the limit, since a space there is dropped and takes no room: with 9
    // columns, "pages/cat one" breaks at the space at index 9 and leaves "pages/cat".
    if (const size_t space = line.substr(0, columns + 1).find_last_of(' '); space != std::string_view::npos) {
        end = space;
    }
    // A slash stays on the line it ends, so it must itself fit: with 8 columns, "pages/cat one"
    // has no space in reach and is cut after the slash, at 6.
    if (const size_t slash = line.substr(0, columns).find_last_of('/'); slash != std::string_view::npos) {
        end = std::max(end, slash + 1);
    }
    // A space at index 0 also leaves `end` at 0. Cutting at `columns` instead means each cut takes
    // at least one character, without which the loop in WrapText would never finish.
    return end > 0 ? end : columns;
}

} // namespace

const std::vector<std::string_view>& GlyphRows(char letter) {
    // Built on the first call and kept for the run, so the returned references stay valid.
    static const GlyphTable table = SplitGlyphs();
    // 'A' (65) gives 65 - 32 = 33. Going through unsigned char makes bytes above 127 land past the
    // end of the table instead of depending on whether char is signed.
    const int index = static_cast<unsigned char>(letter) - static_cast<unsigned char>(kFirstLetter);
    if (index < 0 || index >= static_cast<int>(table.size())) {
        // Ends after one step, as '?' is in the table. A character of several bytes, such as an
        // accented letter in UTF-8, shows one '?' for each byte.
        return GlyphRows('?');
    }
    return table[static_cast<size_t>(index)];
}

// Returns at least one line: empty text gives a single empty line, and a line break at the end
// gives an empty last line.
std::vector<std::string> WrapText(std::string_view text, int columns) {
    std::vector<std::string> lines;
    while (true) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The test for `columns` > 0 comes first, as a negative count would turn into a huge one
        // in the cast.
        while (columns > 0 && line.size() > static_cast<size_t>(columns)) {
            const size_t cut = BreakWithin(line, static_cast<size_t>(columns));
            lines.emplace_back(line.substr(0, cut));
            // Drops just the one space at the cut; others stay, so "ab  cd" at 3 columns becomes
            // "ab " and "cd".
            line.remove_prefix(cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
        }
        lines.emplace_back(line);
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

// Three letters on one line at scale 2 measure (3 * 6 - 1) * 2 = 34 by (11 - 2) * 2 = 18.
Vec2 TextSize(const std::vector<std::string>& lines, int scale) {
    size_t longest = 0;
    for (const std::string& line : lines) {
        longest = std::max(longest, line.size());
    }
    // The gap after the last letter is not counted. Without the test for zero, lines with no
    // letters would come out -1 wide.
    const int columns = longest == 0 ? 0 : static_cast<int>(longest) * kLetterPitch - 1;
    const int rows =
        lines.empty() ? 0 : static_cast<int>(lines.size()) * kLinePitch - (kLinePitch - kGlyphRows);
    // Whole numbers up to 2^24 are exact in a float, so TextTexture gets the same integers back
    // when it casts.
    return {static_cast<float>(columns * scale), static_cast<float>(rows * scale)};
}

std::shared_ptr<Texture> TextTexture(const std::vector<std::string>& lines, int scale) {
    assert(scale >= 1);
    // Every stamped square fits this size: the last column of letter n ends at 6n - 1 font pixels,
    // and the last row of line n at 11n - 2.
    const Vec2 size = TextSize(lines, scale);
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    auto texture = std::make_shared<Texture>(width, height); // all clear
    std::span<uint8_t> bytes = texture->Bytes();
    for (size_t line = 0; line < lines.size(); ++line) {
        for (size_t letter = 0; letter < lines[line].size(); ++letter) {
            const std::vector<std::string_view>& rows = GlyphRows(lines[line][letter]);
            for (int row = 0; row < kGlyphRows; ++row) {
                for (int column = 0; column < kGlyphColumns; ++column) {
                    if (rows[static_cast<size_t>(row)][static_cast<size_t>(column)] != '#') {
                        continue;
                    }
                    // Font rows count from the top; the texture's from the bottom.
                    const int x0 = (static_cast<int>(letter) * kLetterPitch + column) * scale;
                    const int top = (static_cast<int>(line) * kLinePitch + row) * scale;
                    for (int dy = 0; dy < scale; ++dy) {
                        // For two lines at scale 2 the height is 40; the top row of the second
                        // line has `top` 22 and fills texel rows 17 and 16.
                        const int y = height - 1 - (top + dy);
                        // Four bytes to a texel, rows stored one after another: at width 34, x0 =
                        // 16 and y = 17 give (17 * 34 + 16) * 4 = 2376.
                        uint8_t* texel = &bytes[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                                                 static_cast<size_t>(x0)) *
                                                4];
                        // Sets all four channels of `scale` neighbouring texels, giving opaque
                        // white that an image's colour can tint.
                        std::fill_n(texel, static_cast<size_t>(scale) * 4, uint8_t{255});
                    }
                }
            }
        }
    }
    texture->SetFilter(FilterMode::Point);
    texture->SetWrap(WrapMode::Clamp);
    texture->Commit();
    return texture;
}

} // namespace quillory
