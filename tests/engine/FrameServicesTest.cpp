// What a component reads from the frame services: game time as of this frame, the pointer sample
// of this frame, and cameras sized to the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/EngineTestKit.h"

namespace quillory {
namespace {

using namespace enginetest;

// Records, in each OnFrame, what the services say.
class ServiceReader : public Component {
public:
    // Adds one entry to each list per frame, so the same index in all three refers to the same
    // frame.
    void OnFrame() override {
        times.push_back(Platform().clock->SinceStart());
        deltas.push_back(Platform().clock->FrameDelta());
        pointers.push_back(Platform().input->Pointer());
    }
    std::vector<double> times;
    std::vector<double> deltas;
    std::vector<PointerState> pointers;
};

class FrameServicesTest : public ::testing::Test {
protected:
    FrameServicesTest() : engine({640, 480, 3}) {
        // Captures the fixture, so that building the scene sets `reader`. This happens in the
        // constructor's body, after the members' own initialisers, so the nullptr below does not
        // overwrite it.
        engine.RegisterScene("s", [this](SceneControl& scenes, const Services&) {
            reader = &scenes.CreateObject("reader").Add<ServiceReader>();
        });
        engine.LoadSceneNow("s");
    }

    Engine engine;
    RecordingDrawer drawer;
    ServiceReader* reader = nullptr;
};

TEST_F(FrameServicesTest, GameTimeAdvancesByEachFramesStepBeforeTheFrameRuns) {
    EXPECT_EQ(engine.GetServices().clock->SinceStart(), 0.0);
    engine.RunFrame(Idle(), 0.25, drawer);
    engine.RunFrame(Idle(), 0.5, drawer);
    engine.RunFrame(Idle(), 0.125, drawer);
    // The first reading is 0.25 and not 0, so the clock moves before the hooks run; then 0.25 +
    // 0.5 = 0.75 and 0.75 + 0.125 = 0.875. These steps are exact in binary, which allows comparing
    // without a tolerance.
    EXPECT_THAT(reader->times, ::testing::ElementsAre(0.25, 0.75, 0.875));
    EXPECT_THAT(reader->deltas, ::testing::ElementsAre(0.25, 0.5, 0.125));
    EXPECT_EQ(engine.FrameCount(), 3u);
}

TEST_F(FrameServicesTest, ThePointerIsTheSampleGivenToThisFrame) {
    engine.RunFrame(Press({10, 20}), kStep, drawer);
    engine.RunFrame(Hold({11, 21}), kStep, drawer);
    engine.RunFrame(Release({12, 22}), kStep, drawer);
    ASSERT_EQ(reader->pointers.size(), 3u);
    // The press and release flags belong to one sample each, while `held` spans the first two; the
    // release sample is no longer held.
    EXPECT_TRUE(reader->pointers[0].pressed && reader->pointers[0].held);
    EXPECT_TRUE(!reader->pointers[1].pressed && reader->pointers[1].held);
    EXPECT_TRUE(reader->pointers[2].released && !reader->pointers[2].held);
    EXPECT_EQ(reader->pointers[2].position, (Vec2{12, 22}));
}

// Reads the camera's size when it is created, as the board does to build its quad.
class CameraSizeReader : public Component {
public:
    void OnCreate() override {
        // The result is used unchecked, so the scene must hold a camera by the time create hooks
        // run.
        const Camera* camera = Platform().scenes->FindFirst<Camera>();
        size = {float(camera->PixelWidth()), float(camera->PixelHeight())};
    }
    Vec2 size{};
};

TEST(CameraSizeTest, CamerasHaveTheScreenSizeFromCreationAndAreResetBeforeEveryFrame) {
    Engine engine({640, 480, 1});
    Camera* camera = nullptr;
    CameraSizeReader* reader = nullptr;
    engine.RegisterScene("s", [&](SceneControl& scenes, const Services&) {
        camera = &scenes.CreateObject("camera").Add<Camera>();
        reader = &scenes.CreateObject("board").Add<CameraSizeReader>();
    });
    engine.LoadSceneNow("s");
    // No frame has run yet, so the size was already set when the create hook read it.
    EXPECT_EQ(reader->size, (Vec2{640, 480}));

    // Spoils the size by hand; the next frame has to put the screen's size back.
    camera->pixelWidth = 1;
    camera->pixelHeight = 1;
    RecordingDrawer drawer;
    engine.RunFrame(Idle(), kStep, drawer);
    EXPECT_EQ(camera->PixelWidth(), 640);
    EXPECT_EQ(camera->PixelHeight(), 480);
    // Added outside a builder and with no frame after it, so the size must be set as part of
    // adding the camera.
    auto& late = engine.GetServices().scenes->CreateObject("late camera").Add<Camera>();
    EXPECT_EQ(late.PixelWidth(), 640);
}

} // namespace
} // namespace quillory
