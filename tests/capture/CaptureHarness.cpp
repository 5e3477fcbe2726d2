/*
 * Builds an engine wired to recording services, loads one scene and drives it through a headless
 * session with presses, moves and frames. The constructor does the set-up in a fixed order:
 * services first, then the scene callback and the board's static settings, then the load that runs
 * the callback. The callback fills in the pointers that tests reach later. Results are read back
 * as the last drawn frame or as the single file held by the recording file system.
 */
#include "tests/capture/CaptureHarness.h"

#include <gtest/gtest.h>

#include "shell/MusicController.h"
#include "shell/ParentsGate.h"
#include "tests/support/PictureRows.h"
#include "tests/support/TestScene.h"

namespace quillory::testing {

namespace {

using pictures::FlatTexture;

// With anchor and pivot at zero, at.x and at.y place the bottom-left corner relative to the
// parent's, so under a root that fills the screen the rectangle is in screen pixels.
UiImage& Panel(SceneControl& scenes, const char* name, SceneObject& parent, RectF at, Color color) {
    SceneObject& object = scenes.CreateObject(name, &parent);
    auto& rect = object.Add<UiRect>();
    rect.anchor = rect.pivot = {0, 0};
    rect.position = {at.x, at.y};
    rect.size = {at.width, at.height};
    auto& image = object.Add<UiImage>();
    image.color = color;
    return image;
}

} // namespace

// Members initialise in the header's order: app reads options before it is moved from, while
// engine_ and session_ come after options_ and must read that member instead.
CaptureHarness::CaptureHarness(CaptureOptions options)
    : preferences(std::make_unique<MemoryBacking>(stored)),
      app(options.width, options.height, options.platform), options_(std::move(options)),
      engine_({options_.width, options_.height, 7}), session_(engine_, options_.width, options_.height) {
    engine_.SetLog(&log);
    engine_.SetAudio(&audio);
    engine_.SetPreferences(&preferences);
    engine_.SetAppServices(&app);
    engine_.SetCompressor(&compressor);
    engine_.SetCalendar(&calendar);
    engine_.SetPermissions(&permissions);
    engine_.SetGallery(&gallery);
    engine_.SetShareSheet(&share);
    engine_.SetFileSystem(&files);
    engine_.SetJpegEncoder(&jpeg);
    parents.Attach(engine_.GetServices());
    engine_.SetParentsCheck(&parents);
    // The callback runs when the scene loads. A test's own scene sets host_ alone: board_ and
    // watermark_ stay null, so Board() and Watermark() must not be called then.
    engine_.RegisterScene("CaptureTest", [this](SceneControl& scenes, const Services&) {
        if (options_.scene) {
            options_.scene(scenes);
        } else {
            BuildBoardScene(scenes);
        }
        host_ = &scenes.CreateObject("RoutineHost").Add<RoutineHost>();
    });
    // Static members outlive a harness, so each one sets them again before its load. Index 0
    // matches the one outline pushed into maskTexList.
    ColoringBookManager::maskTexIndex = options_.scene ? -1 : 0;
    ColoringBookManager::ID = "capture-test";
    engine_.LoadSceneNow(0);
    EXPECT_TRUE(session_.Ready()) << session_.Error();
    Idle();
}

CaptureHarness::~CaptureHarness() = default;

void CaptureHarness::BuildBoardScene(SceneControl& scenes) {
    const auto width = static_cast<float>(options_.width);
    const auto height = static_cast<float>(options_.height);
    Camera& camera = AddPixelCamera(scenes, options_.width, options_.height);
    AddTestMusicController(scenes);

    SceneObject& boardObject = scenes.CreateObject("PaintingBoard");
    boardObject.Add<MeshHolder>();
    boardObject.Add<MeshRenderer>().material =
        std::make_shared<Material>(std::vector<std::string>{"_MainTex"});
    boardObject.Add<MeshCollider>();
    board_ = &boardObject.Add<ColoringBookManager>();
    board_->maskTexMaterial = std::make_shared<Material>(std::vector<std::string>{"_MainTex", "_MaskTex"});
    // A see-through outline of the screen's size: the canvas is the screen, all white.
    board_->maskTexList.push_back(Sprite::Whole(FlatTexture(options_.width, options_.height, {0, 0, 0, 0})));
    board_->paintColors = {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    board_->brushesSize = {2, 4, 8, 16};
    board_->themes = {{1, 1, 1, 1}};
    board_->stickers = {FlatTexture(8, 8, {0, 255, 0, 255})};
    board_->customPatterns = {FlatTexture(8, 8, {255, 255, 0, 255})};
    board_->sprayModeBrush = FlatTexture(8, 8, {255, 255, 255, 255});
    board_->mainCamera = &camera;
    board_->musicButtonOn = std::make_shared<Sprite>();
    board_->musicButtonOff = std::make_shared<Sprite>();

    SceneObject& root = scenes.CreateObject("UiRoot");
    auto& rootRect = root.Add<UiRect>();
    rootRect.anchor = rootRect.pivot = {0, 0};
    rootRect.size = {width, height};
    root.Add<UiRaycaster>();
    scenes.CreateObject("EventSystem").Add<EventSystem>();
    // The button's and the watermark's rectangles are fixed and reach y = 64 and x = 96, so a
    // board smaller than the default cuts them off.
    UiImage& button = Panel(scenes, "ScreenshotButton", root, kButtonRect, {0.2f, 0.2f, 0.2f, 1.0f});
    button.Owner().Add<UiButton>().AddListener([board = board_] { board->OnScreenshotButtonClicked(); });
    // The controls the board expects to find; of no size, so the frame shows only canvas and watermark.
    auto control = [&](const char* name) -> UiButton& {
        return Panel(scenes, name, root, {}, kWhite).Owner().Add<UiButton>();
    };
    board_->undoButton = &control("UndoButton");
    board_->redoButton = &control("RedoButton");
    board_->musicButtonController = &control("MusicButton");
    board_->paintBucketButton = &control("BucketButton");
    for (int i = 0; i < 4; ++i) {
        board_->buttonBrushesSize.push_back(&control("SizeButton"));
    }
    board_->brushColorImage = &Panel(scenes, "Preview", root, {}, kWhite);
    UiImage& watermark = Panel(scenes, "Watermark", root, kWatermarkRect, kWatermarkColor);
    watermark.raycastTarget = false;
    watermark_ = &watermark.Owner();
    watermark_->SetActive(false);
    board_->waterMark = watermark_;
}

void CaptureHarness::ClickScreenshot() {
    const Vec2 centre = kButtonRect.Center();
    session_.Press(centre);
    session_.Release();
}

// False means that no gate was open and no input was sent. The button is found by name,
// GateAnswer2 when the right answer is 2, and pressed at the centre of its current screen
// rectangle, so the tap follows the gate's layout.
bool CaptureHarness::TapGate(bool rightAnswer) {
    const Services& services = engine_.GetServices();
    const ParentsGate* gate = ParentsGateOpener::OpenGate(*services.scenes);
    if (gate == nullptr) {
        return false;
    }
    const SceneObject* button = services.scenes->FindObject(
        rightAnswer ? "GateAnswer" + std::to_string(gate->RightAnswer()) : std::string("GateCloseButton"));
    const Vec2 centre = services.ui->ScreenRect(*button).Center();
    session_.Press(centre);
    session_.Release();
    return true;
}

// Moves start at i = 1, as the press already stands at from, and the last one lands on to. From
// {8, 24} to {56, 24} in 6 steps, x goes 16, 24 and on to 56. With 0 steps there is just a press
// and a release.
void CaptureHarness::Drag(Vec2 from, Vec2 to, int steps) {
    session_.Press(from);
    for (int i = 1; i <= steps; ++i) {
        session_.MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    session_.Release();
}

RenderTarget CaptureHarness::LastFrame() {
    RenderTarget frame;
    EXPECT_TRUE(session_.Drawer().ReadFrame(frame)) << "no frame drawn yet";
    return frame;
}

// EXPECT records a failure without stopping, so the empty case still needs a value to return; with
// several files the container's first comes back.
std::vector<uint8_t> CaptureHarness::OnlyFile() const {
    EXPECT_EQ(files.files.size(), 1u) << "files written: " << files.files.size();
    return files.files.empty() ? std::vector<uint8_t>{} : files.files.begin()->second;
}

} // namespace quillory::testing
