// Every tool through the real stroke loop, chosen by its button, with the bucket off and on, on a
// colouring page and on a blank sheet: one stroke and the colour it leaves at a few chosen points
// tell which press stamp, dab, fill, spaced stamp and line ran, and the history shows what the
// release kept. A tool row that names the wrong operation, or none, changes at least one point.
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

using Probe = ColoringBookManagerProbe;
using DrawMode = Probe::DrawMode;

constexpr ByteColor kWhitePixel{255, 255, 255, 255};
constexpr ByteColor kStripe{0, 0, 255, 255};    // painted across the stroke before it
constexpr ByteColor kRed{255, 0, 0, 255};       // the paint colour
constexpr ByteColor kYellow{255, 255, 0, 255};  // the harness's pattern
constexpr ByteColor kGreen{0, 255, 0, 255};     // the harness's first sticker
constexpr ByteColor kMagenta{255, 0, 255, 255}; // the magic colour for the stroke

// What a point shows: '.' white, 'b' the stripe untouched, 'R' 'Y' 'G' 'M' a colour exactly,
// 'r' 'm' red or magenta blended over white (the marker's tenth of the way, once or more), '~' any
// other colour (a blend over the stripe).
char Look(ByteColor p) {
    for (const auto& [color, look] :
         {std::pair{kWhitePixel, '.'}, std::pair{kStripe, 'b'}, std::pair{kRed, 'R'}, std::pair{kYellow, 'Y'},
          std::pair{kGreen, 'G'}, std::pair{kMagenta, 'M'}}) {
        if (p == color) {
            return look;
        }
    }
    if (p.a == 255 && p.r == 255 && p.g < 255 && p.g == p.b) {
        return 'r';
    }
    if (p.a == 255 && p.r == 255 && p.b == 255 && p.g < 255) {
        return 'm';
    }
    return '~';
}

// In an expectation '*' stands for the tool's colour copied or blended over white, whichever the
// random draw chose for that pixel (the spray and the magic brush draw one or the other per
// pixel), and '+' for any change: the magic brush over the stripe.
bool Matches(char expected, char look, char toolColor) {
    switch (expected) {
    case '*':
        return look == toolColor || look == static_cast<char>(toolColor - 'A' + 'a');
    case '+':
        return look != '.' && look != 'b';
    default:
        return look == expected;
    }
}

// The stroke, in canvas pixels from the sheet's origin: a press at (6, 8) and one held move to
// (18, 8), longer than the brush size 2, so a line joins them. The stripe is canvas column 12. On
// the page an outline line at columns 24 and 25 divides a left shape from a right one.
struct Point {
    char name;
    int x;
    int y;
};
constexpr Point kPoints[] = {
    {'P', 6, 8},   // the press: its stamp, under the press dab and the line
    {'H', 19, 8},  // the held move's dab or spaced stamp alone: the line stops a column short
    {'L', 11, 8},  // the line alone, clear of both dabs and of a sticker
    {'S', 12, 8},  // the stripe where the line crosses it
    {'T', 12, 14}, // the stripe off the path: only a fill of the outline's region covers it
    {'F', 2, 1},   // the press's side of the stripe, off the path: only a fill reaches it
    {'O', 28, 8},  // the right shape on the page; the far side of the stripe on a blank sheet
};

const std::vector<std::string> kPage(16, std::string(24, '.') + "##" + std::string(6, '.'));

enum class Sheet { Page, Blank };
enum class Bucket { Off, On };

void PrintTo(Sheet sheet, std::ostream* out) {
    *out << (sheet == Sheet::Page ? "page" : "blank sheet");
}
void PrintTo(Bucket bucket, std::ostream* out) {
    *out << (bucket == Bucket::On ? "bucket on" : "bucket off");
}

// What the points P H L S T F O show after the stroke, one letter each.
struct Looks {
    const char* page;
    const char* pageBucket;
    const char* blank;
    const char* blankBucket;

    const char* For(Sheet sheet, Bucket bucket) const {
        if (sheet == Sheet::Page) {
            return bucket == Bucket::On ? pageBucket : page;
        }
        return bucket == Bucket::On ? blankBucket : blank;
    }
};

struct ToolCase {
    const char* name;
    void (ColoringBookManager::*select)(); // the tool's button
    DrawMode mode;
    char color;      // the colour the tool paints in, as Look names it
    bool usesBucket; // the bucket button stays shown and the bucket turns on
    Looks looks;
};

void PrintTo(const ToolCase& c, std::ostream* out) {
    *out << c.name;
}

// The pencil's line crosses the stripe even with the bucket on; the pattern's does not. A fill on
// the page takes the outline's region (the stripe in it included); on a blank sheet the stripe
// bounds the region, so the press fills one side and the move the other.
using B = ColoringBookManager;
using enum ColoringBookManager::DrawMode;
// clang-format off
const ToolCase kTools[] = {
    //                                                            page       + bucket   blank      + bucket
    {"pencil",  &B::OnPencilButtonClicked,  Pencil,  'R', true,  {"RRRRb..", "RRRRRR.", "RRRRb..", "RRRRbRR"}},
    {"marker",  &B::OnMarkerButtonClicked,  Marker,  'R', false, {"rrr~b..", "rrr~b..", "rrr~b..", "rrr~b.."}},
    {"spray",   &B::OnSprayButtonClicked,   Spray,   'R', false, {"**.bb..", "**.bb..", "**.bb..", "**.bb.."}},
    {"sticker", &B::OnStickerButtonClicked, Sticker, 'G', false, {"G..bb..", "G..bb..", "G..bb..", "G..bb.."}},
    {"pattern", &B::OnPatternButtonClicked, Pattern, 'Y', true,  {"YYYYb..", "YYYYYY.", "YYYYb..", "YYYbbYY"}},
    {"magic",   &B::OnMagicButtonClicked,   Magic,   'M', false, {"***+b..", "***+b..", "***+b..", "***+b.."}},
};
// clang-format on

void Paint(ColoringBookManager& board, int x, int y, ByteColor color) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(board.CanvasWidth()) + static_cast<size_t>(x)) * 4;
    std::vector<uint8_t>& pixels = Probe::Pixels(board);
    pixels[i] = color.r;
    pixels[i + 1] = color.g;
    pixels[i + 2] = color.b;
    pixels[i + 3] = color.a;
}

using ToolParam = std::tuple<ToolCase, Sheet, Bucket>;

class ToolStroke : public ::testing::TestWithParam<ToolParam> {};

TEST_P(ToolStroke, LeavesWhatItsRowPaintsAndOneSnapshot) {
    const auto& [tool, sheet, bucket] = GetParam();
    // The harness's buttons sit in the corners of the screen; on the blank sheet the stroke keeps
    // clear of them.
    const int origin = sheet == Sheet::Page ? 0 : 100;
    BoardHarness h(sheet == Sheet::Page ? BoardOptions::Outline(OutlineFromRows(kPage)) : BoardOptions{});
    ColoringBookManager& board = h.Board();
    (board.*tool.select)();
    board.OnChangeBrushSizeButtonClicked(0); // size 2: a 3 x 3 dab, a 10 x 10 sticker
    if (bucket == Bucket::On) {
        board.SetPaintBucketMode(true); // what the bucket button does
        board.OnChangeBrushSizeMenuButtonClicked();
    }
    ASSERT_EQ(Probe::Tool(board), tool.mode);
    EXPECT_EQ(h.BucketButton().Owner().ActiveSelf(), tool.usesBucket);
    EXPECT_EQ(Probe::Bucket(board), tool.usesBucket && bucket == Bucket::On);
    for (int y = 0; y < board.CanvasHeight(); ++y) {
        Paint(board, origin + 12, y, kStripe);
    }
    Probe::SetMagicColor(board, kMagenta);

    const auto at = [origin](int c) { return static_cast<float>(origin + c) + 0.5f; };
    h.Press(at(6), at(8));
    h.Move(at(18), at(8));
    h.Release();
    ASSERT_EQ(Probe::MagicColor(board), kMagenta) << "the magic colour changed during the stroke";

    std::string seen;
    for (const Point& point : kPoints) {
        seen += Look(h.Pixel(origin + point.x, origin + point.y));
    }
    const std::string expected = tool.looks.For(sheet, bucket);
    std::string wrong;
    for (size_t i = 0; i < seen.size(); ++i) {
        if (!Matches(expected[i], seen[i], tool.color)) {
            wrong += kPoints[i].name;
        }
    }
    EXPECT_EQ(wrong, "") << "wrong points\n  points   PHLSTFO\n  expected " << expected << "\n  got      "
                         << seen;
    EXPECT_EQ(Probe::SnapshotCount(board), 2) << "the release records one snapshot";
    EXPECT_TRUE(Probe::Snapshot(board, 1) == h.Canvas()) << "the snapshot holds the finished stroke";

    // A tap with nothing written behind the board's back (the stripe was): its snapshot holds just
    // what the tool marked as written, so a mark short of a dab, a stamp or a fill shows here. On
    // the blank sheet it lands on the corner of four of the history's tiles.
    const auto first = h.Canvas();
    const int corner = 3 * SnapshotHistory::kDefaultTileSize - 1 - origin; // from the origin
    const int tap = sheet == Sheet::Page ? 28 : corner;
    h.Tap(at(tap), at(sheet == Sheet::Page ? 8 : tap));
    ASSERT_EQ(Probe::SnapshotCount(board), 3);
    EXPECT_TRUE(Probe::Snapshot(board, 2) == h.Canvas()) << "the tap's snapshot holds all it wrote";
    board.OnUndoButtonClicked();
    EXPECT_TRUE(h.Canvas() == first) << "the undo takes back all the tap wrote";
}

std::string ToolParamName(const ::testing::TestParamInfo<ToolParam>& info) {
    const auto& [tool, sheet, bucket] = info.param;
    return std::string(tool.name) + (sheet == Sheet::Page ? "_page" : "_blank") +
           (bucket == Bucket::On ? "_bucket" : "");
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolStroke,
                         ::testing::Combine(::testing::ValuesIn(kTools),
                                            ::testing::Values(Sheet::Page, Sheet::Blank),
                                            ::testing::Values(Bucket::Off, Bucket::On)),
                         ToolParamName);

} // namespace
} // namespace quillory::testing
