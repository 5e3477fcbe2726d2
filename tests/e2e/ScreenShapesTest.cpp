// The board on the screen shapes of children's tablets and phones, measured on the real program's
// frames: a blank sheet filled by the bucket shows as one uniform rectangle of the sheet's shape,
// overlapped by nothing and big enough to paint on; every button of the toolbars is a finger's
// size and has a place of its own; and the theme button visibly changes the screen.
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/e2e/E2eSession.h"

namespace quillory::e2e {
namespace {

// One screen to test, in pixels. The name becomes the end of the test's name, so it must be unique
// and keep to letters and digits.
struct ShapeCase {
    const char* name;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name << " (" << c.width << "x" << c.height << ")";
}

// The test uses this list twice, to write the locate lines and to look up their results, so a name
// added here is both asked for and checked. It holds 15 + 12 + 4 = 31 names.
std::vector<std::string> BoardButtons() {
    std::vector<std::string> names = {"HomeButton",   "PencilButton", "MarkerButton",    "SprayButton",
                                      "MagicButton",  "EraserButton", "StickerButton",   "PatternButton",
                                      "BucketButton", "UndoButton",   "RedoButton",      "ClearButton",
                                      "ThemeButton",  "MusicButton",  "ScreenshotButton"};
    for (int i = 0; i < 12; ++i) {
        names.push_back("ColorButton" + std::to_string(i));
    }
    for (int i = 0; i < 4; ++i) {
        names.push_back("SizeButton" + std::to_string(i));
    }
    return names;
}

// Must equal what ColorButton7 paints, since IsBlue allows no tolerance.
constexpr std::array<uint8_t, 3> kBlue{40, 80, 200}; // palette colour 7

// The parameter comes in through WithParamInterface because E2eSession is already a test fixture,
// shared with tests that take no parameter.
class ScreenShape : public E2eSession, public ::testing::WithParamInterface<ShapeCase> {
protected:
    // Points at a pixel's four RGBA bytes without checking bounds, so callers keep x and y inside
    // the picture. In a 1280-wide shot, (3, 2) is at byte (2 * 1280 + 3) * 4 = 10252.
    const uint8_t* At(const PngPicture& shot, int x, int y) const {
        return &shot.rgba[(static_cast<size_t>(y) * static_cast<size_t>(shot.width) +
                           static_cast<size_t>(x)) *
                          4];
    }
    bool IsBlue(const PngPicture& shot, int x, int y) const {
        const uint8_t* p = At(shot, x, y);
        return p[0] == kBlue[0] && p[1] == kBlue[1] && p[2] == kBlue[2];
    }
};

TEST_P(ScreenShape, TheFilledSheetShowsWholeAndEveryButtonIsAFingersSize) {
    const ShapeCase& c = GetParam();
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    const ShownCanvas shown = LocateCanvas(size);
    // The tap lands on the middle of the 1024 x 576 sheet. The filled frame and the button places
    // are taken before the theme changes.
    std::string script = "open-board E2eShape -1\nwait 1\nclick BucketButton\nclick ColorButton7\ntap " +
                         shown.At(512, 288) + "\nwait 1\nscreenshot filled.png\n";
    for (const std::string& name : BoardButtons()) {
        script += "locate " + name + "\n";
    }
    script += "click ThemeButton\nwait 1\nscreenshot themed.png\n";
    const ProcessResult result = RunScriptText(script, size);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture filled = ReadPicture("filled.png");
    const PngPicture themed = ReadPicture("themed.png");
    ASSERT_EQ(filled.width, c.width);
    ASSERT_EQ(filled.height, c.height);

    // Inside the located canvas every pixel is blue; the ring just outside it is not (the
    // preview and the blue colour button, blue too, lie elsewhere). The pictures' rows count from
    // the bottom, `locate` from the top.
    const auto left = static_cast<int>(shown.shown.x);
    const auto width = static_cast<int>(shown.shown.width);
    const auto height = static_cast<int>(shown.shown.height);
    // Turns a distance from the top into a row from the bottom: a canvas 540 high and 60 below the
    // top of a 720-high window starts at row 720 - 60 - 540 = 120.
    const int top = c.height - static_cast<int>(shown.shown.y) - height; // the lowest row
    // These four must stop the test, as the loop below reads every pixel of the rectangle through
    // At.
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    ASSERT_LE(left + width, c.width);
    ASSERT_LE(top + height, c.height);
    long blue = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            blue += IsBlue(filled, x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(blue, static_cast<long>(width) * height) << "one uniform rectangle, nothing over it";
    int edge = 0;
    int edgeBlue = 0;
    // The rows above and below include the four corners; the side columns further down leave them
    // out, so no pixel counts twice. Where the canvas touches the window's edge, the pixels beyond
    // it are skipped.
    for (int x = left - 1; x <= left + width; ++x) {
        for (const int y : {top - 1, top + height}) {
            if (x >= 0 && x < c.width && y >= 0 && y < c.height) {
                ++edge;
                edgeBlue += IsBlue(filled, x, y) ? 1 : 0;
            }
        }
    }
    for (int y = top; y < top + height; ++y) {
        for (const int x : {left - 1, left + width}) {
            if (x >= 0 && x < c.width) {
                ++edge;
                edgeBlue += IsBlue(filled, x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(edgeBlue, 0) << "the blue stops at the canvas's edge (" << edge << " pixels around it)";
    // One percent leaves room for whole-pixel sizes: the ratio may run from about 1.76 to 1.80.
    EXPECT_NEAR(static_cast<double>(width) / height, 1024.0 / 576.0, 1024.0 / 576.0 * 0.01);
    // A wide sheet cannot cover 45% of an upright screen: on 800 x 1280 even the full width gives
    // 800 x 450, about 35%. There the width is measured instead, at least 680 of 800.
    if (c.width >= c.height) {
        EXPECT_GE(static_cast<double>(blue), 0.45 * c.width * c.height);
    } else {
        EXPECT_GE(width, 0.85 * c.width);
    }

    // A ninth of the shorter side, but never under 48 pixels: 80 for 1280 x 720 and about 53 for
    // 800 x 480.
    const double least = std::max(48.0, std::min(c.width, c.height) / 9.0);
    std::vector<std::pair<std::string, Located>> buttons;
    for (const std::string& name : BoardButtons()) {
        const std::optional<Located> rect = FindLocated(result.out, name);
        ASSERT_TRUE(rect.has_value()) << name << "\n" << result.out;
        EXPECT_GE(std::min(rect->width, rect->height), least) << name;
        buttons.emplace_back(name, *rect);
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const Located& a = buttons[i].second;
            const Located& b = buttons[j].second;
            // Strict comparisons let neighbours touch: a button ending at x = 80 does not overlap
            // one starting at 80.
            EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                         b.y < a.y + a.height)
                << buttons[i].first << " overlaps " << buttons[j].first;
        }
    }

    long changed = 0;
    for (size_t i = 0; i < filled.rgba.size(); i += 4) {
        // Compares red, green and blue but not alpha, and counts a pixel once however many
        // channels differ. On 1280 x 720 at least 9216 pixels must change.
        changed += std::equal(&filled.rgba[i], &filled.rgba[i] + 3, &themed.rgba[i]) ? 0 : 1;
    }
    EXPECT_GE(static_cast<double>(changed), 0.01 * c.width * c.height) << "the theme shows";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenShape,
    ::testing::Values(ShapeCase{"Hd", 1280, 720}, ShapeCase{"Xga", 1024, 768},
                      ShapeCase{"RetinaTablet", 2048, 1536}, ShapeCase{"PortraitTablet", 800, 1280},
                      ShapeCase{"PortraitPhone", 720, 1280}, ShapeCase{"UltraWide", 2560, 1080},
                      ShapeCase{"SmallLandscape", 800, 480}),
    [](const ::testing::TestParamInfo<ShapeCase>& c) { return std::string(c.param.name); });

} // namespace
} // namespace quillory::e2e
