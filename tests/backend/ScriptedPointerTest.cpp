// What the engine sees of a scripted pointer sent anywhere: a position inside the reach exactly as
// given, one past it (or infinite) on the bound, NaN off the screen at -kReach, so every position
// a frame hands out converts to whole pixels without overflow. Both the press and the moves.
#include "backend/headless/ScriptedPointer.h"

#include <gtest/gtest.h>
#include <limits>

#include "backend/headless/HeadlessSession.h"
#include "tests/storage/TestSupport.h"

namespace quillory {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kReach = ScriptedPointer::kReach;

// Writes down the pointer position of every frame in which it is held.
class PointerWatcher : public Component {
public:
    void OnFrame() override {
        const PointerState& pointer = Platform().input->Pointer();
        if (pointer.held) {
            seen.push_back(pointer.position);
        }
    }
    std::vector<Vec2> seen;
};

struct Sent {
    std::string name;
    Vec2 position;
    Vec2 seen;
};

void PrintTo(const Sent& c, std::ostream* out) {
    *out << c.name;
}

class PointerSentAnywhere : public ::testing::TestWithParam<Sent> {};

TEST_P(PointerSentAnywhere, ReachesTheEngineWithinReach) {
    Engine engine({32, 24, 1});
    PointerWatcher* watcher = nullptr;
    engine.RegisterScene("Watch", [&watcher](SceneControl& scenes, const Services&) {
        watcher = &scenes.CreateObject("Watcher").Add<PointerWatcher>();
    });
    engine.LoadSceneNow(0);
    HeadlessSession session(engine, 32, 24);
    ASSERT_TRUE(session.Ready()) << session.Error();
    session.Press(GetParam().position);
    session.MoveTo({1.0f, 2.0f});
    session.MoveTo(GetParam().position);
    session.Release();
    ASSERT_NE(watcher, nullptr);
    ASSERT_EQ(watcher->seen.size(), 3u);
    for (const size_t frame : {size_t{0}, size_t{2}}) {
        const Vec2 seen = watcher->seen[frame];
        EXPECT_EQ(seen, GetParam().seen) << "frame " << frame << ": " << seen.x << ", " << seen.y;
    }
    EXPECT_EQ(watcher->seen[1], (Vec2{1.0f, 2.0f}));
}

INSTANTIATE_TEST_SUITE_P(Positions, PointerSentAnywhere,
                         ::testing::Values(Sent{"OnTheScreen", {12.5f, 3.25f}, {12.5f, 3.25f}},
                                           Sent{"FarOffButWithinReach", {-9.5e6f, 9.5e6f}, {-9.5e6f, 9.5e6f}},
                                           Sent{"PastTheReach", {1e30f, -3e38f}, {kReach, -kReach}},
                                           Sent{"Infinities", {kInf, -kInf}, {kReach, -kReach}},
                                           Sent{"NotANumber", {kNaN, 5.0f}, {-kReach, 5.0f}},
                                           Sent{"NotANumberEither", {7.0f, -kNaN}, {7.0f, -kReach}}),
                         testing::CaseName{});

} // namespace
} // namespace quillory
