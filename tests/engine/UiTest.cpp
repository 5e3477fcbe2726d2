// UI layout with anchors, pivots and scales; which elements lie under a point; and clicks, which
// need a press and a release over the same interactable button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

#include "tests/engine/EngineTestKit.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace enginetest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The expected rectangles and the press points below are worked out for a 200 x 100 screen with
// its origin at the bottom left. Changing either number moves everything anchored away from that
// corner, so the expected values have to be worked out again with it.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

// The cases fill this by position, in the order anchor, pivot, position, size, scale, so a
// reordered field would silently change their meaning. Left out values give a 100 x 100 element
// centred on its parent at scale 1.
struct RectSpec {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100.0f, 100.0f};
    float scale = 1.0f;
};

class UiFixture : public ::testing::Test {
protected:
    // The scene builder is empty on purpose: each test starts from a bare scene and creates its
    // own objects, in an order that also decides which of them lies on top.
    UiFixture() : engine({kWidth, kHeight, 1}) {
        engine.RegisterScene("ui", [](SceneControl&, const Services&) {});
        engine.LoadSceneNow("ui");
    }

    // The scale goes into the object's transform and not into the rect, because layout reads the
    // two from different components. With no parent given the element is laid out against the
    // screen.
    SceneObject& Element(const std::string& name, const RectSpec& spec, SceneObject* parent = nullptr) {
        SceneObject& object = Scenes().CreateObject(name, parent);
        auto& rect = object.Add<UiRect>();
        rect.anchor = spec.anchor;
        rect.pivot = spec.pivot;
        rect.position = spec.position;
        rect.size = spec.size;
        object.GetTransform().localScale = {spec.scale, spec.scale, 1.0f};
        return object;
    }
    // The image is what lets an element be found under a point; one made with Element alone has a
    // rectangle but is not listed. The image is a raycast target unless a test turns that off.
    SceneObject& Image(const std::string& name, const RectSpec& spec, SceneObject* parent = nullptr) {
        SceneObject& object = Element(name, spec, parent);
        object.Add<UiImage>();
        return object;
    }
    SceneControl& Scenes() { return *engine.GetServices().scenes; }
    UiQuery& Ui() { return *engine.GetServices().ui; }
    // Keeps the order of the query, so that ElementsAre checks the stacking as well as the
    // membership.
    std::vector<std::string> NamesUnder(Vec2 point) {
        std::vector<std::string> names;
        for (SceneObject* object : Ui().ElementsUnder(point)) {
            names.push_back(object->Name());
        }
        return names;
    }

    Engine engine;
};

std::string Show(RectF r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

// Compares with a small tolerance because anchors, pivots and scales are multiplied as floats. One
// combined check prints both rectangles whole, instead of up to four separate failures.
void ExpectRect(RectF actual, RectF expected) {
    const bool same = std::abs(actual.x - expected.x) < 1e-4f && std::abs(actual.y - expected.y) < 1e-4f &&
                      std::abs(actual.width - expected.width) < 1e-4f &&
                      std::abs(actual.height - expected.height) < 1e-4f;
    EXPECT_TRUE(same) << "expected " << Show(expected) << ", got " << Show(actual);
}

struct LayoutCase {
    const char* name;
    RectSpec parent;
    RectSpec child;
    // In screen pixels, as the lower left corner and the size after scaling, and not relative to
    // the parent.
    RectF expectedChild;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"expectedChild", c.expectedChild});
    }
};

class UiLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Start at the anchor's point in the parent's rectangle, add the position times the parent's
// scale, then step back by the pivot's share of the scaled size. In TopRightCornerOfParent the
// parent covers 50 to 150 by 25 to 75, so the anchor is (150, 75), the offset gives (145, 70), and
// a 10 x 10 child with its pivot at the top right starts at (135, 60).
TEST_P(UiLayoutTest, PlacesTheChildInsideItsParentWithTheScalesApplied) {
    SceneObject& parent = Element("parent", GetParam().parent);
    SceneObject& child = Element("child", GetParam().child, &parent);
    // An element's own scale changes its size but not its offset; the scales above it change both.
    // In ScalesMultiplyDownTheTree the offset of 20 is halved once, to 10, while the size of 40 is
    // halved twice, to 10, which puts the centre at (110, 50) and the corner at (105, 45).
    ExpectRect(Ui().ScreenRect(child), GetParam().expectedChild);
}

// The parent is laid out on the 200 x 100 screen; the child inside it.
INSTANTIATE_TEST_SUITE_P(Rects, UiLayoutTest,
                         ::testing::Values(LayoutCase{"FullScreenParentCentredChild",
                                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}},
                                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 20}},
                                                      {75, 40, 50, 20}},
                                           LayoutCase{"BottomLeftAnchorAndPivotWithOffset",
                                                      {{0, 0}, {0, 0}, {10, 20}, {100, 50}},
                                                      {{0, 0}, {0, 0}, {5, 5}, {10, 10}},
                                                      {15, 25, 10, 10}},
                                           LayoutCase{"TopRightCornerOfParent",
                                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 50}},
                                                      {{1, 1}, {1, 1}, {-5, -5}, {10, 10}},
                                                      {135, 60, 10, 10}},
                                           LayoutCase{"ChildScaledAboutItsCentre",
                                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}},
                                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {40, 20}, 1.5f},
                                                      {70, 35, 60, 30}},
                                           LayoutCase{"ChildScaledAboutItsBottomLeftPivot",
                                                      {{0, 0}, {0, 0}, {}, {200, 100}},
                                                      {{0, 0}, {0, 0}, {10, 10}, {40, 20}, 0.5f},
                                                      {10, 10, 20, 10}},
                                           LayoutCase{"ParentScaleScalesChildOffsetAndSize",
                                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 50}, 2.0f},
                                                      {{1, 1}, {1, 1}, {-5, -5}, {10, 10}},
                                                      {170, 70, 20, 20}},
                                           LayoutCase{"ScalesMultiplyDownTheTree",
                                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 50}, 0.5f},
                                                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {20, 0}, {40, 40}, 0.5f},
                                                      {105, 45, 10, 10}}),
                         CaseName());

TEST_F(UiFixture, AnObjectWithoutARectPassesItsParentsRectAndScaleThrough) {
    SceneObject& panel = Element("panel", {{0, 0}, {0, 0}, {}, {100, 60}});
    SceneObject& group = Scenes().CreateObject("group", &panel);
    // The group has no rect for this scale to act on, so its own rectangle stays the panel's 100 x
    // 60. The scale still reaches the icon: offset (10, 5) becomes (20, 10) and size 10 becomes
    // 20.
    group.GetTransform().localScale = {2, 2, 1};
    SceneObject& icon = Element("icon", {{0, 0}, {0, 0}, {10, 5}, {10, 10}}, &group);
    ExpectRect(Ui().ScreenRect(group), {0, 0, 100, 60});
    ExpectRect(Ui().ScreenRect(icon), {20, 10, 20, 20});
}

// Later siblings lie over earlier ones together with their children, and a child lies over its
// parent. The front image therefore comes before the back child, although the child is deeper in
// the tree.
TEST_F(UiFixture, ElementsUnderListsActiveRaycastTargetsTopmostFirst) {
    SceneObject& back = Image("back", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}});
    Image("back child", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 50}}, &back);
    Image("front", {{0, 0}, {0, 0}, {}, {120, 60}});
    // This element and the next two cover the whole screen and come last, so if one of them were
    // wrongly counted it would head the lists expected on the screen below.
    Image("hidden", {{0, 0}, {0, 0}, {}, {200, 100}}).SetActive(false);
    Image("not a target", {{0, 0}, {0, 0}, {}, {200, 100}}).Get<UiImage>()->raycastTarget = false;
    Element("no image", {{0, 0}, {0, 0}, {}, {200, 100}});

    // The front image covers 0 to 120 by 0 to 60 and the back child 75 to 125 by 25 to 75, so this
    // point is inside both of them and inside the back image.
    EXPECT_THAT(NamesUnder({100, 50}), ElementsAre("front", "back child", "back"));
    EXPECT_THAT(NamesUnder({150, 90}), ElementsAre("back"));
    EXPECT_THAT(NamesUnder({110, 50}), ElementsAre("front", "back child", "back"));
    // The front image ends at x = 120, and a rectangle holds its left edge but not its right one.
    // The back child starts at y = 25, above this point, which leaves the back image alone.
    EXPECT_THAT(NamesUnder({120, 10}), ElementsAre("back")) << "the right edge is outside";
    EXPECT_THAT(NamesUnder({250, 50}), IsEmpty());
}

// Clicks: a scene with an event system, a button with a child label, a plain button beside it
// and a cover image; each case presses at one point and releases at another.
enum class Twist { None, NotInteractable, DeactivatedBeforeRelease, NoEventSystem, DestroyedBeforeRelease };

// The clicks field counts clicks and not listener calls: the test hangs two listeners on the
// button, so one click is expected to leave two entries.
struct ClickCase {
    const char* name;
    Vec2 press;
    Vec2 release;
    Twist twist;
    int clicks;
    friend void PrintTo(const ClickCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"press", c.press}, testing::Field{"release", c.release},
                           testing::Field{"clicks", c.clicks});
    }
};

class UiClickTest : public UiFixture, public ::testing::WithParamInterface<ClickCase> {};

constexpr Vec2 kOnButton{30, 50};
// The label is anchored to the middle of the button's left edge, (10, 50). Its offset of 5 and its
// size of 20 x 10 make it cover 15 to 35 by 45 to 55, so this point hits the child first and the
// click has to find its way up to the button.
constexpr Vec2 kOnLabel{20, 50};
constexpr Vec2 kOnOther{130, 50};
// Lies in the cover, which spans 160 to 200 by 80 to 100 and touches neither button.
constexpr Vec2 kOnCover{180, 90};
// Falls in the gap between the two buttons, which end at x = 70 and start at x = 110, and below
// both of them.
constexpr Vec2 kNowhere{100, 5};

// Plays one press, one held frame at the release point and one release, and changes the button
// just before the last. What counts is therefore the button's state when the finger lifts, not
// when it went down.
TEST_P(UiClickTest, RunsTheListenersOnlyForAPressAndReleaseOnTheSameLiveButton) {
    const ClickCase& c = GetParam();
    if (c.twist != Twist::NoEventSystem) {
        // Clicks need an event system in the scene; leaving it out is the whole of the
        // NoEventSystem case.
        Scenes().CreateObject("events").Add<EventSystem>();
    }
    SceneObject& button = Image("button", {{0, 0}, {0, 0}, {10, 30}, {60, 40}});
    auto& target = button.Add<UiButton>();
    Image("label", {{0, 0.5f}, {0, 0.5f}, {5, 0}, {20, 10}}, &button);
    Image("other", {{0, 0}, {0, 0}, {110, 30}, {60, 40}}).Add<UiButton>();
    Image("cover", {{0, 0}, {0, 0}, {160, 80}, {40, 20}});
    // Created after the button and not as its child, so it lies on top and a click on it does not
    // pass up to the button. It spans 10 to 20 by 30 to 40, clear of the other press and release
    // points.
    Image("cover over button", {{0, 0}, {0, 0}, {10, 30}, {10, 10}});

    // The listeners hold a reference to this local, while the engine belongs to the fixture and
    // lives longer. No frame may deliver a click after the test body has ended.
    std::vector<std::string> calls;
    target.AddListener([&] { calls.emplace_back("first"); });
    target.AddListener([&] { calls.emplace_back("second"); });

    RecordingDrawer drawer;
    engine.RunFrame(Press(c.press), kStep, drawer);
    // Moves the pointer while it is still down, so that the release comes at a place the finger
    // has already reached, as in a real drag.
    engine.RunFrame(Hold(c.release), kStep, drawer);
    if (c.twist == Twist::NotInteractable) {
        target.interactable = false;
    } else if (c.twist == Twist::DeactivatedBeforeRelease) {
        button.SetActive(false);
    } else if (c.twist == Twist::DestroyedBeforeRelease) {
        // From here on neither the button nor the reference to its UiButton may be used; the rest
        // of the test looks at the recorded calls alone.
        button.Destroy();
    }
    engine.RunFrame(Release(c.release), kStep, drawer);

    // Stops here on a wrong count and prints the calls, so the order check below runs on a list of
    // the right length.
    ASSERT_EQ(static_cast<int>(calls.size()), 2 * c.clicks) << Joined(calls);
    if (c.clicks > 0) {
        EXPECT_THAT(calls, ElementsAre("first", "second"));
    }
}

// ReleaseElsewhereOnTheSameButton uses (65, 65), which is inside the button's 10 to 70 by 30 to 70
// but outside its label. ButtonCoveredByAnImage uses (15, 35), which is inside the button and also
// under the small image on top of it.
INSTANTIATE_TEST_SUITE_P(
    Clicks, UiClickTest,
    ::testing::Values(
        ClickCase{"PressAndReleaseOnTheButton", kOnButton, kOnButton, Twist::None, 1},
        ClickCase{"ReleaseElsewhereOnTheSameButton", kOnButton, {65, 65}, Twist::None, 1},
        ClickCase{"PressAndReleaseOnItsChildLabel", kOnLabel, kOnLabel, Twist::None, 1},
        ClickCase{"PressOnLabelReleaseOnButton", kOnLabel, kOnButton, Twist::None, 1},
        ClickCase{"ReleaseOnAnotherButton", kOnButton, kOnOther, Twist::None, 0},
        ClickCase{"PressOnAnotherButton", kOnOther, kOnButton, Twist::None, 0},
        ClickCase{"ReleaseOverAPlainImage", kOnButton, kOnCover, Twist::None, 0},
        ClickCase{"ReleaseOverNothing", kOnButton, kNowhere, Twist::None, 0},
        ClickCase{"PressOverNothing", kNowhere, kOnButton, Twist::None, 0},
        ClickCase{"ButtonCoveredByAnImage", {15, 35}, {15, 35}, Twist::None, 0},
        ClickCase{"NotInteractableAtRelease", kOnButton, kOnButton, Twist::NotInteractable, 0},
        ClickCase{"DeactivatedBeforeRelease", kOnButton, kOnButton, Twist::DeactivatedBeforeRelease, 0},
        ClickCase{"DestroyedBeforeRelease", kOnButton, kOnButton, Twist::DestroyedBeforeRelease, 0},
        ClickCase{"SceneWithoutEventSystem", kOnButton, kOnButton, Twist::NoEventSystem, 0}),
    CaseName());

TEST_F(UiFixture, ClicksAreHandledBeforeTheFrameCallsOfTheSameFrame) {
    Journal journal;
    Scenes().CreateObject("events").Add<EventSystem>();
    SceneObject& button = Image("button", {{0, 0}, {0, 0}, {}, {50, 50}});
    button.Add<UiButton>().AddListener([&] { journal.Add("click"); });
    // The name given here is the prefix of the probe's lines, hence board.frame and board.late in
    // the expected order.
    button.Add<ProbeComponent>(journal, "board");
    RecordingDrawer drawer;
    engine.RunFrame(Press({10, 10}), kStep, drawer);
    // Drops what the probe wrote during the press frame, so the check sees the release frame
    // alone.
    journal.Clear();
    engine.RunFrame(Release({10, 10}), kStep, drawer);
    EXPECT_THAT(journal.lines, ElementsAre("click", "board.frame", "board.late"));
    // The journal is a local and the engine a member of the fixture, so the journal goes first.
    // Destroying the button and running one more frame lets the engine deal with the probe while
    // the journal it was given still exists.
    button.Destroy();
    engine.RunFrame(Idle(), kStep, drawer);
}

// A button shows it is pressed while the finger that went down on it stays on it: darker and a
// little smaller in the frame drawn, and itself again when the finger slides off or lets go.
TEST_F(UiFixture, AButtonLooksPressedOnlyWhileTheFingerIsOnIt) {
    Scenes().CreateObject("events").Add<EventSystem>();
    SceneObject& object = Image("button", {{0, 0}, {0, 0}, {10, 30}, {60, 40}});
    auto& button = object.Add<UiButton>();
    Image("other", {{0, 0}, {0, 0}, {110, 30}, {60, 40}}).Add<UiButton>();
    RecordingDrawer drawer;
    // The button is created before the other one, so its item is the first in the newest list. The
    // item is returned by value, which keeps the resting look usable after later frames have been
    // drawn.
    auto drawn = [&drawer] { return drawer.lists.back().items.front(); };
    struct Step {
        const char* what = nullptr;
        PointerState pointer;
        bool held = false;
    };
    // The steps run in order on one scene, and each depends on the one before: sliding back counts
    // as held because the finger went down on this button in the first step and has not lifted
    // since.
    const Step steps[] = {{"pressed on it", Press(kOnButton), true},
                          {"held on it", Hold({65, 65}), true},
                          {"slid onto another button", Hold(kOnOther), false},
                          {"slid back", Hold(kOnButton), true},
                          {"let go", Release(kOnButton), false},
                          {"pressed elsewhere", Press(kOnOther), false}};
    // An idle frame comes first to record the look that the later frames are measured against.
    engine.RunFrame(Idle(), kStep, drawer);
    const DrawItem resting = drawn();
    for (const Step& step : steps) {
        engine.RunFrame(step.pointer, kStep, drawer);
        EXPECT_EQ(button.held, step.held) << step.what;
        const DrawItem item = drawn();
        if (step.held) {
            // Asks for darker and moved inwards without fixing by how much, so the strength of the
            // effect can be tuned without touching this test.
            EXPECT_LT(item.tint.r, resting.tint.r) << step.what;
            EXPECT_GT(item.vertices[0].position.x, resting.vertices[0].position.x)
                << "pushed in: " << step.what;
        } else {
            // Compared exactly and without a tolerance: the resting look has to come back
            // unchanged, so an effect that is undone by dividing and leaves a rounding error would
            // fail here.
            EXPECT_EQ(item.tint.r, resting.tint.r) << step.what;
            EXPECT_EQ(item.vertices[0].position.x, resting.vertices[0].position.x) << step.what;
        }
    }
}

} // namespace
} // namespace quillory
