// The headless session runs a real engine frame loop: a small scene whose component paints
// random colours where the pointer is held must give the same frames on every run of the same
// calls and seed, and game time must move by exactly 1/60 s per frame.
#include "backend/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include "tests/storage/TestSupport.h"

namespace quillory {
namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 24;

// Paints a random palette colour into its picture under the held pointer, every frame.
class Scribbler : public Component {
public:
    std::shared_ptr<Texture> picture = std::make_shared<Texture>(kWidth, kHeight);

    void OnFrame() override {
        const PointerState& pointer = Platform().input->Pointer();
        times.push_back(Platform().clock->SinceStart());
        if (!pointer.held) {
            return;
        }
        const int x = static_cast<int>(pointer.position.x);
        const int y = static_cast<int>(pointer.position.y);
        const float shade = static_cast<float>(Platform().random->Range(0, 256)) / 255.0f;
        picture->SetPixel(x, y, {shade, 1.0f - shade, 0.5f, 1.0f});
        picture->CommitRows(y, y + 1);
    }

    std::vector<double> times;
};

Scribbler* BuildScene(Engine& engine) {
    Scribbler* scribbler = nullptr;
    engine.RegisterScene("Scribble", [&scribbler](SceneControl& scenes, const Services&) {
        SceneObject& cameraObject = scenes.CreateObject("Camera");
        auto& camera = cameraObject.Add<Camera>();
        camera.isMain = true;
        camera.backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
        SceneObject& sheet = scenes.CreateObject("Sheet");
        auto& rect = sheet.Add<UiRect>();
        rect.anchor = rect.pivot = {0, 0};
        rect.size = {kWidth, kHeight};
        scribbler = &sheet.Add<Scribbler>();
        auto& image = sheet.Add<UiImage>();
        image.sprite = Sprite::Whole(scribbler->picture);
        image.preserveAspect = false;
    });
    engine.LoadSceneNow(0);
    return scribbler;
}

struct SessionResult {
    RenderTarget frame;
    std::vector<uint8_t> picture;
    std::vector<double> times;
};

SessionResult Scribble(uint64_t seed) {
    Engine engine({kWidth, kHeight, seed});
    Scribbler* scribbler = BuildScene(engine);
    HeadlessSession session(engine, kWidth, kHeight);
    EXPECT_TRUE(session.Ready()) << session.Error();
    session.Press({3.5f, 4.5f});
    for (int i = 0; i < 20; ++i) {
        session.MoveTo({3.5f + static_cast<float>(i), 4.5f + static_cast<float>(i) * 0.5f});
    }
    session.Release();
    session.Wait(2);
    SessionResult run;
    EXPECT_TRUE(session.Drawer().ReadFrame(run.frame));
    run.picture.assign(scribbler->picture->Bytes().begin(), scribbler->picture->Bytes().end());
    run.times = scribbler->times;
    return run;
}

TEST(HeadlessSession, SameCallsAndSeedGiveTheSameBytes) {
    const SessionResult first = Scribble(7);
    const SessionResult second = Scribble(7);
    EXPECT_TRUE(testing::SameBytes(first.picture, second.picture, kWidth));
    EXPECT_TRUE(testing::SameBytes(first.frame.bytes, second.frame.bytes, kWidth));
}

TEST(HeadlessSession, AnotherSeedPaintsOtherColours) {
    EXPECT_NE(Scribble(7).frame.bytes, Scribble(8).frame.bytes);
}

TEST(HeadlessSession, TheFrameShowsWhatWasPainted) {
    const SessionResult run = Scribble(7);
    // The pressed pixel (3, 4) was painted opaque, so the frame shows exactly its colour there.
    const size_t pressed = static_cast<size_t>(4 * kWidth + 3) * 4;
    EXPECT_EQ(run.frame.bytes[pressed + 2], run.picture[pressed + 2]);
    EXPECT_EQ(run.picture[pressed + 3], 255);
    const size_t corner =
        static_cast<size_t>(23 * kWidth + 0) * 4; // never touched: transparent, the background shows
    EXPECT_EQ(run.frame.bytes[corner + 2], 77) << "background blue 0.3";
}

TEST(HeadlessSession, GameTimeMovesOneSixtiethPerFrame) {
    const SessionResult run = Scribble(7);
    ASSERT_EQ(run.times.size(), 24u); // press, 20 moves, release, 2 waits
    for (size_t i = 0; i < run.times.size(); ++i) {
        EXPECT_NEAR(run.times[i], static_cast<double>(i + 1) / 60.0, 1e-9) << "frame " << i;
    }
}

} // namespace
} // namespace quillory
