// The per-frame pointer samples made from device events (the window) and from script calls
// (headless). Each frame's sample is written as "<phase> x,y": phase press, held, release or up,
// then " via x,y ..." for the positions a held frame passed through before its own.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "backend/headless/ScriptedPointer.h"
#include "backend/sdl/PointerSampler.h"
#include "backend/sdl/TouchSampler.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

// Feeds made-up input to the two device samplers and the scripted pointer, takes one sample per
// frame and compares the samples as text. Each parameterised test delivers all of a frame's events
// before its single Sample call and keeps one sampler for all frames, so whatever a sampler
// carries over shows in later samples. Describe gives contradictory flags a text of their own,
// such as "press-but-not-held", so a sample whose flags disagree cannot match a plain phase.
std::string Describe(const PointerState& state) {
    std::ostringstream out;
    if (state.pressed) {
        out << (state.held ? "press" : "press-but-not-held");
    } else if (state.released) {
        out << (state.held ? "release-but-held" : "release");
    } else {
        out << (state.held ? "held" : "up");
    }
    out << " " << state.position.x << "," << state.position.y;
    for (size_t i = 0; i < state.path.size(); ++i) {
        out << (i == 0 ? " via " : " ") << state.path[i].x << "," << state.path[i].y;
    }
    return out.str();
}

struct Event {
    char kind; // 'd' button down, 'u' button up, 'm' motion
    float x;
    float y;
};

// Both lists need the same length. A frame without events still takes a sample, which is how a
// case shows what carries on by itself.
struct SamplerCase {
    std::string name;
    std::vector<std::vector<Event>> frames; // the events that arrive before each frame
    std::vector<std::string> expected;      // one sample per frame
};
// GoogleTest finds PrintTo by the argument's namespace, so it has to stay in the same one as the
// case type.
void PrintTo(const SamplerCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"expected", c.expected});
}

class SamplerFrames : public ::testing::TestWithParam<SamplerCase> {};

TEST_P(SamplerFrames, GiveOneSamplePerFrame) {
    PointerSampler sampler;
    std::vector<std::string> samples;
    for (const auto& events : GetParam().frames) {
        for (const Event& event : events) {
            const Vec2 at{event.x, event.y};
            // Any kind other than 'd' and 'u' counts as motion, so a mistyped letter would pass as
            // a move.
            event.kind == 'd'   ? sampler.ButtonDown(at)
            : event.kind == 'u' ? sampler.ButtonUp(at)
                                : sampler.MovedTo(at);
        }
        samples.push_back(Describe(sampler.Sample()));
    }
    EXPECT_EQ(samples, GetParam().expected);
}

// A sample carries at most one press or release, so quick input spreads over later frames: two
// taps in one frame give press 1,1, release 1,1, press 2,2 and release 2,2 in four samples. The
// path leaves out the frame's last position, which is the sample's own: moves to 2,2, 3,5 and 4,4
// give "held 4,4 via 2,2 3,5". Press and release frames show no path.
INSTANTIATE_TEST_SUITE_P(
    Window, SamplerFrames,
    ::testing::Values(
        SamplerCase{"press_hold_release",
                    {{{'d', 1, 2}}, {}, {{'u', 1, 2}}, {}},
                    {"press 1,2", "held 1,2", "release 1,2", "up 1,2"}},
        SamplerCase{"tap_inside_one_frame_releases_next_frame",
                    {{{'d', 1, 2}, {'u', 3, 4}}, {}, {}},
                    {"press 1,2", "release 3,4", "up 3,4"}},
        SamplerCase{"motion_after_the_press_shows_in_the_press_frame",
                    {{{'d', 1, 2}, {'m', 5, 6}}, {{'m', 7, 8}}},
                    {"press 5,6", "held 7,8"}},
        SamplerCase{"two_taps_in_one_frame_take_four_frames",
                    {{{'d', 1, 1}, {'u', 1, 1}, {'d', 2, 2}, {'u', 2, 2}}, {}, {}, {}, {}},
                    {"press 1,1", "release 1,1", "press 2,2", "release 2,2", "up 2,2"}},
        SamplerCase{"release_without_press_is_ignored", {{{'u', 4, 4}}, {{'m', 5, 5}}}, {"up 4,4", "up 5,5"}},
        SamplerCase{"hover_moves_without_pressing", {{{'m', 9, 9}}, {}}, {"up 9,9", "up 9,9"}},
        SamplerCase{"every_move_of_a_held_frame_in_order",
                    {{{'d', 1, 1}}, {{'m', 2, 2}, {'m', 3, 5}, {'m', 4, 4}}},
                    {"press 1,1", "held 4,4 via 2,2 3,5"}},
        SamplerCase{"each_frame_has_its_own_moves",
                    {{{'d', 0, 0}}, {{'m', 1, 1}, {'m', 2, 2}}, {{'m', 3, 3}}, {}},
                    {"press 0,0", "held 2,2 via 1,1", "held 3,3", "held 3,3"}},
        SamplerCase{"moves_before_a_release_make_no_path",
                    {{{'d', 1, 1}}, {{'m', 2, 2}, {'m', 3, 3}, {'u', 3, 3}}},
                    {"press 1,1", "release 3,3"}}),
    testing::CaseName{});

struct FingerEvent {
    char kind; // 'd' down, 'm' moved, 'u' up
    int64_t id;
    float x;
    float y;
};

// An empty expected string stands for a frame that reports no touches.
struct TouchCase {
    std::string name;
    std::vector<std::vector<FingerEvent>> frames; // the events that arrive before each frame
    std::vector<std::string> expected;            // each frame's touches, "<phase><id> x,y" apart
};

void PrintTo(const TouchCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Describe(const std::vector<TouchPoint>& touches) {
    std::ostringstream out;
    for (const TouchPoint& touch : touches) {
        // tellp is 0 until something is written, so the space goes between touches and not before
        // the first.
        out << (out.tellp() > 0 ? " " : "")
            << (touch.phase == TouchPhase::Down ? "down"
                : touch.phase == TouchPhase::Up ? "up"
                                                : "held")
            << touch.id << " " << touch.position.x << "," << touch.position.y;
    }
    return out.str();
}

class TouchFrames : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchFrames, GiveEachFingerDownHeldAndUpOnce) {
    TouchSampler sampler;
    std::vector<std::string> samples;
    for (const auto& events : GetParam().frames) {
        for (const FingerEvent& event : events) {
            const Vec2 at{event.x, event.y};
            // As above, any kind but 'd' and 'u' counts as a move.
            event.kind == 'd'   ? sampler.FingerDown(event.id, at)
            : event.kind == 'u' ? sampler.FingerUp(event.id, at)
                                : sampler.FingerMoved(event.id, at);
        }
        samples.push_back(Describe(sampler.Sample()));
    }
    EXPECT_EQ(samples, GetParam().expected);
}

// A finger is reported up in one frame and is gone from the next. A touch that starts and ends
// within a frame is down at its latest position, 2,2 and not 1,1, and up one frame later; the
// pointer sampler keeps the press position in that case. Touches are listed by when they began,
// not by id, so finger 9 comes before finger 3.
INSTANTIATE_TEST_SUITE_P(
    Fingers, TouchFrames,
    ::testing::Values(
        TouchCase{"down_held_moved_up_then_gone",
                  {{{'d', 7, 1, 2}}, {}, {{'m', 7, 3, 4}}, {{'u', 7, 5, 6}}, {}},
                  {"down7 1,2", "held7 1,2", "held7 3,4", "up7 5,6", ""}},
        TouchCase{"a_touch_within_one_frame_is_still_down_then_up",
                  {{{'d', 1, 1, 1}, {'u', 1, 2, 2}}, {}, {}},
                  {"down1 2,2", "up1 2,2", ""}},
        TouchCase{"two_fingers_in_the_order_they_touched",
                  {{{'d', 9, 1, 1}}, {{'d', 3, 5, 5}}, {{'u', 9, 1, 1}}, {}},
                  {"down9 1,1", "held9 1,1 down3 5,5", "up9 1,1 held3 5,5", "held3 5,5"}},
        TouchCase{"a_finger_that_is_not_down_is_ignored", {{{'m', 4, 1, 1}, {'u', 4, 1, 1}}, {}}, {"", ""}}),
    testing::CaseName{});

// Each Next stands for one frame. With no call in between, the pointer stays held where it was,
// and Release takes no position, so it reports the last one, 11,21.
TEST(ScriptedPointer, PressIsReportedOnceThenHeldUntilRelease) {
    ScriptedPointer pointer;
    std::vector<std::string> samples;
    ASSERT_TRUE(pointer.Press({10, 20}));
    samples.push_back(Describe(pointer.Next()));
    pointer.MoveTo({11, 21});
    samples.push_back(Describe(pointer.Next()));
    samples.push_back(Describe(pointer.Next()));
    ASSERT_TRUE(pointer.Release());
    samples.push_back(Describe(pointer.Next()));
    samples.push_back(Describe(pointer.Next()));
    EXPECT_EQ(samples, (std::vector<std::string>{"press 10,20", "held 11,21", "held 11,21", "release 11,21",
                                                 "up 11,21"}));
}

TEST(ScriptedPointer, RefusesPressWhileDownAndReleaseWhileUp) {
    ScriptedPointer pointer;
    // The refused release leaves nothing behind: the press after it is accepted as usual.
    EXPECT_FALSE(pointer.Release());
    ASSERT_TRUE(pointer.Press({1, 1}));
    EXPECT_FALSE(pointer.Press({2, 2}));
    // The refused press must not move the pointer, so the sample shows 1,1 and not 2,2.
    EXPECT_EQ(Describe(pointer.Next()), "press 1,1");
}

} // namespace
} // namespace quillory
