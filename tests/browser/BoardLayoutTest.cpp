// The board's layout on the screen shapes of children's tablets and phones, from the smallest
// landscape to 4K: the canvas keeps its own shape and a fair share of the screen, every button is
// a finger's size, and no button or panel lies over another or over the canvas.
#include "scenes/BoardLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillory::testing {
namespace {

// 1024 x 576 comes to about 1.778, so a canvas 800 pixels wide is 450 high.
constexpr float kAspect = 1024.0f / 576.0f;
// The fixture builds each layout from these counts and the loops below run to the same counts, so
// a test asks for no slot the layout was not told of.
constexpr BoardCounts kCounts{8, 6, 6, 12};

struct ScreenCase {
    const char* name;
    float width;
    float height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScreenCase. A failure then shows the screen's size instead of the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name << " (" << c.width << "x" << c.height << ")";
}

// The result is in screen pixels with the origin at the bottom left. That holds because anchor and
// pivot are both zero: with any other value, position would not be the rectangle's lower-left
// corner and the comparisons built on it would mean nothing. The checks are EXPECTs, so a wrong
// anchor fails the test but still yields a rectangle and the rest of the test runs.
RectF RectOf(const Placement& place) {
    // Every board placement is anchored at the screen's bottom-left corner by its own.
    EXPECT_EQ(place.anchor.x, 0.0f);
    EXPECT_EQ(place.anchor.y, 0.0f);
    EXPECT_EQ(place.pivot.x, 0.0f);
    EXPECT_EQ(place.pivot.y, 0.0f);
    return {place.position.x, place.position.y, place.size.x, place.size.y};
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with one
// spanning x 0 to 10 and the next starting at x 10, 10 < 10 is false. Both axes must intersect for
// a true result.
bool Overlap(const RectF& a, const RectF& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Edges count as inside here, so a rectangle flush with the screen's border passes.
bool Inside(const RectF& inner, float width, float height) {
    return inner.x >= 0.0f && inner.y >= 0.0f && inner.x + inner.width <= width &&
           inner.y + inner.height <= height;
}

std::string Describe(const RectF& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

struct Named {
    std::string name;
    RectF rect;
};

// Flattens the four groups into one list, so that buttons of different groups can be compared as
// easily as neighbours. The name carries the group's enum value and the slot's index, which is how
// a failure message tells one rectangle from another.
std::vector<Named> Buttons(const BoardLayout& layout) {
    std::vector<Named> buttons;
    const std::pair<BoardGroup, int> groups[] = {{BoardGroup::Tools, kCounts.tools},
                                                 {BoardGroup::Actions, kCounts.actions},
                                                 {BoardGroup::Sizes, kCounts.sizes},
                                                 {BoardGroup::Colours, kCounts.colours}};
    for (const auto& [group, count] : groups) {
        for (int i = 0; i < count; ++i) {
            buttons.push_back(
                {"group " + std::to_string(static_cast<int>(group)) + " button " + std::to_string(i),
                 RectOf(layout.Slot(group, i))});
        }
    }
    return buttons;
}

// GoogleTest sets the parameter before it constructs the fixture, which is why GetParam() can be
// used in the member's initialiser. Each test gets a freshly computed layout.
class BoardLayoutOn : public ::testing::TestWithParam<ScreenCase> {
protected:
    BoardLayout layout_{GetParam().width, GetParam().height, kCounts, kAspect};
};

TEST_P(BoardLayoutOn, TheCanvasKeepsItsShapeAndAFairShareOfTheScreen) {
    const ScreenCase& screen = GetParam();
    const RectF canvas = layout_.Canvas();
    EXPECT_TRUE(Inside(canvas, screen.width, screen.height)) << Describe(canvas);
    // One percent of the aspect is about 0.018, so ratios from roughly 1.760 to 1.796 pass. This
    // leaves room for sides that are rounded a little.
    EXPECT_NEAR(canvas.width / canvas.height, kAspect, kAspect * 0.01f) << Describe(canvas);
    EXPECT_EQ(canvas.x, std::floor(canvas.x)) << "whole pixels, so the canvas's edge is sharp";
    EXPECT_EQ(canvas.y, std::floor(canvas.y));
    // On 1280 x 720 the landscape rule asks for 414720 square pixels, about 859 x 483 at this
    // aspect. A tall screen cannot meet it: on 800 x 1280 even a canvas across the full width, 800
    // x 450, covers just 35 percent. Portrait screens are therefore held to a width instead, here
    // at least 680.
    if (screen.width >= screen.height) {
        EXPECT_GE(canvas.width * canvas.height, 0.45f * screen.width * screen.height) << Describe(canvas);
    } else {
        // A picture wider than high can fill a tall screen only across.
        EXPECT_GE(canvas.width, 0.85f * screen.width) << Describe(canvas);
    }
}

TEST_P(BoardLayoutOn, EveryButtonIsAFingersSizeAndHasItsOwnPlace) {
    const ScreenCase& screen = GetParam();
    // A ninth of the shorter side, but no less than 48 pixels: 80 on 1280 x 720 and about 53.3 on
    // 800 x 480. The floor takes over once the shorter side drops below 432.
    const float least = std::max(48.0f, std::min(screen.width, screen.height) / 9.0f);
    const std::vector<Named> buttons = Buttons(layout_);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const RectF& a = buttons[i].rect;
        EXPECT_GE(std::min(a.width, a.height), least) << buttons[i].name;
        EXPECT_TRUE(Inside(a, screen.width, screen.height)) << buttons[i].name << " at " << Describe(a);
        EXPECT_FALSE(Overlap(a, layout_.Canvas())) << buttons[i].name << " lies over the canvas";
        // Starting at i + 1 compares each pair once and keeps a button from being tested against
        // itself.
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            EXPECT_FALSE(Overlap(a, buttons[j].rect)) << buttons[i].name << " and " << buttons[j].name;
        }
    }
}

TEST_P(BoardLayoutOn, EachGroupsPanelHoldsItsButtonsAndMeetsNoOtherPanelNorTheCanvas) {
    const BoardGroup groups[] = {BoardGroup::Tools, BoardGroup::Actions, BoardGroup::Sizes,
                                 BoardGroup::Colours};
    // Parallel to groups above: index g must name the same group in both arrays, so reorder or
    // extend them together.
    const int counts[] = {kCounts.tools, kCounts.actions, kCounts.sizes, kCounts.colours};
    for (size_t g = 0; g < std::size(groups); ++g) {
        const RectF panel = RectOf(layout_.Panel(groups[g]));
        EXPECT_FALSE(Overlap(panel, layout_.Canvas())) << "panel " << g << " at " << Describe(panel);
        for (int i = 0; i < counts[g]; ++i) {
            const RectF button = RectOf(layout_.Slot(groups[g], i));
            EXPECT_TRUE(button.x >= panel.x && button.y >= panel.y &&
                        button.x + button.width <= panel.x + panel.width &&
                        button.y + button.height <= panel.y + panel.height)
                << "button " << i << " outside panel " << g;
        }
        // Since each button lies within its own panel, panels that stay apart also keep the
        // buttons of different groups apart.
        for (size_t h = g + 1; h < std::size(groups); ++h) {
            EXPECT_FALSE(Overlap(panel, RectOf(layout_.Panel(groups[h])))) << "panels " << g << " and " << h;
        }
    }
}

// Choices are the reverse of the buttons: they must lie within the canvas, where a button may not
// touch its area. They are compared with each other but not with the buttons.
TEST_P(BoardLayoutOn, APickersChoicesLieOnTheCanvasApart) {
    // Choice takes the total as well as the index, so the two totals are checked as separate
    // arrangements.
    for (const int count : {6, 12}) {
        std::vector<RectF> choices;
        choices.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            choices.push_back(RectOf(layout_.Choice(i, count)));
        }
        const RectF canvas = layout_.Canvas();
        for (size_t i = 0; i < choices.size(); ++i) {
            const RectF& c = choices[i];
            EXPECT_TRUE(c.x >= canvas.x && c.y >= canvas.y && c.x + c.width <= canvas.x + canvas.width &&
                        c.y + c.height <= canvas.y + canvas.height)
                << "choice " << i << " of " << count << " at " << Describe(c);
            for (size_t j = i + 1; j < choices.size(); ++j) {
                EXPECT_FALSE(Overlap(c, choices[j])) << "choices " << i << " and " << j << " of " << count;
            }
        }
    }
}

// The shapes include turned pairs, such as 800 x 480 with 480 x 800, so both branches of the
// canvas rule run at the same pixel count. The case name becomes part of the test's name, so it
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Screens, BoardLayoutOn,
    ::testing::Values(ScreenCase{"Hd", 1280, 720}, ScreenCase{"Xga", 1024, 768},
                      ScreenCase{"RetinaTablet", 2048, 1536}, ScreenCase{"PortraitTablet", 800, 1280},
                      ScreenCase{"PortraitPhone", 720, 1280}, ScreenCase{"UltraWide", 2560, 1080},
                      ScreenCase{"SmallLandscape", 800, 480}, ScreenCase{"FourK", 3840, 2160},
                      ScreenCase{"PortraitFourK", 2160, 3840}, ScreenCase{"SmallPortrait", 480, 800}),
    [](const ::testing::TestParamInfo<ScreenCase>& c) { return std::string(c.param.name); });

} // namespace
} // namespace quillory::testing
