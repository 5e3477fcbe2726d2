/*
 * Builds a playable board scene in code, inside an engine wired to the harness's own log,
 * compressor, preferences and audio, and plays it frame by frame with made-up input. The
 * constructor connects the services, registers the scenes and sets the static choices of
 * ColoringBookManager before it loads anything, as the board is built from them. BuildScene fills
 * in the pointers to the board and its buttons, so they hold nothing until the board scene has
 * been loaded. Strokes and two-finger gestures become single engine frames, and Pixel and Count
 * read the resulting canvas.
 */
#include "tests/board/BoardHarness.h"

#include <algorithm>

#include "platform/Services.h"
#include "tests/support/PictureRows.h"
#include "tests/support/TestScene.h"

namespace quillory::testing {

// Draws an outline from text, top row first: '#' is opaque black and '.' fully transparent. The
// views point into rows, which is enough because the texture is finished before the call returns.
std::shared_ptr<Texture> OutlineFromRows(const std::vector<std::string>& rows) {
    static const pictures::Legend kOutline{{'#', {0, 0, 0, 255}}, {'.', {0, 0, 0, 0}}};
    const std::vector<std::string_view> topFirst(rows.begin(), rows.end());
    return pictures::TextureOf(pictures::FromRows(topFirst, kOutline), FilterMode::Bilinear);
}

namespace {

EngineConfig ConfigFor(const BoardOptions& options) {
    EngineConfig config;
    // Width and height are chosen separately: a given screen size wins, then the outline's, then
    // 1024x576. With an 80x60 outline, a screenWidth of 300 and a screenHeight of 0, the screen is
    // 300x60.
    config.width = options.screenWidth > 0 ? options.screenWidth
                   : options.outline       ? options.outline->Width()
                                           : 1024;
    config.height = options.screenHeight > 0 ? options.screenHeight
                    : options.outline        ? options.outline->Height()
                                             : 576;
    // A fixed seed, so that whatever the engine draws at random repeats from run to run.
    config.seed = 7;
    return config;
}

// The UI's root, as large as the screen, with the raycaster and the event system.
SceneObject& AddUiRoot(SceneControl& scenes, const EngineConfig& config) {
    SceneObject& root = scenes.CreateObject("UiRoot");
    auto& rootRect = root.Add<UiRect>();
    rootRect.anchor = rootRect.pivot = {0, 0};
    rootRect.size = {static_cast<float>(config.width), static_cast<float>(config.height)};
    root.Add<UiRaycaster>();
    scenes.CreateObject("EventSystem").Add<EventSystem>();
    return root;
}

} // namespace

// The parameter is moved into options_ first, so the later initialisers read options_ and not
// options. The preferences write to the caller's store when there is one, which lets two harnesses
// in turn share a picture.
BoardHarness::BoardHarness(BoardOptions options)
    : options_(std::move(options)), stored_(options_.stored ? options_.stored : &ownStored_),
      preferences_(std::make_unique<PreferenceCache>(std::make_unique<MemoryBacking>(*stored_))),
      engine_(ConfigFor(options_)) {
    engine_.SetLog(&log_);
    engine_.SetCompressor(&compressor_);
    engine_.SetPreferences(&counting_);
    engine_.SetAudio(&audio_);
    const EngineConfig config = ConfigFor(options_);
    // The order of registration gives the index: the board is scene 0 and MainScene is scene 1.
    // The builders keep this, and a copy of config because the local one is gone when a scene is
    // loaded later.
    engine_.RegisterScene(
        "BoardTest", [this, config](SceneControl& scenes, const Services&) { BuildScene(scenes, config); });
    engine_.RegisterScene("MainScene", [this, config](SceneControl& scenes, const Services&) {
        // Without startInMenu the scene is left empty, but it is still registered, so the home
        // button has a scene to go to.
        if (options_.startInMenu) {
            BuildMenu(scenes, config);
        }
    });
    // Static fields that outlast a harness, so each new one sets both. Index 0 is the single
    // outline that BuildScene puts in maskTexList, and -1 goes with an empty list.
    ColoringBookManager::maskTexIndex = options_.outline ? 0 : -1;
    ColoringBookManager::ID = options_.pictureKey;
    if (options_.startInMenu) {
        engine_.LoadSceneNow("MainScene");
        return;
    }
    engine_.LoadSceneNow(0);
    Idle();
}

void BoardHarness::OpenBoardNow() {
    engine_.LoadSceneNow(0);
}

void BoardHarness::BuildMenu(SceneControl& scenes, const EngineConfig& config) {
    AddPixelCamera(scenes, config.width, config.height);
    SceneObject& root = AddUiRoot(scenes, config);
    // The button is as large as the root, so a tap anywhere on the screen opens the board.
    SceneObject& open = scenes.CreateObject("OpenBoard", &root);
    auto& rect = open.Add<UiRect>();
    rect.anchor = rect.pivot = {0, 0};
    rect.size = root.Get<UiRect>()->size;
    open.Add<UiImage>();
    open.Add<UiButton>().AddListener([this] { engine_.GetServices().scenes->LoadScene("BoardTest"); });
}

BoardHarness::~BoardHarness() = default;

void BoardHarness::BuildScene(SceneControl& scenes, const EngineConfig& config) {
    camera_ = &AddPixelCamera(scenes, config.width, config.height);
    AddTestMusicController(scenes);

    SceneObject& boardObject = scenes.CreateObject("PaintingBoard");
    boardObject.Add<MeshHolder>();
    std::vector<std::string> inputs;
    if (options_.mainTexInput) {
        inputs.emplace_back("_MainTex");
    }
    boardObject.Add<MeshRenderer>().material = std::make_shared<Material>(inputs);
    boardObject.Add<MeshCollider>();
    board_ = &boardObject.Add<ColoringBookManager>();
    board_->maskTexMaterial = std::make_shared<Material>(std::vector<std::string>{"_MainTex", "_MaskTex"});
    if (options_.outline) {
        board_->maskTexList.push_back(Sprite::Whole(options_.outline));
    }
    board_->paintColors = {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // Four sizes, to match the four size buttons made in BuildButtons.
    board_->brushesSize = {2, 4, 8, 16};
    board_->themes = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Square pictures of one colour for stickers, patterns and the spray shape.
    board_->stickers = {pictures::FlatTexture(16, 16, {0, 255, 0, 255}),
                        pictures::FlatTexture(16, 16, {0, 0, 255, 255})};
    board_->customPatterns = {pictures::FlatTexture(8, 8, {255, 255, 0, 255})};
    board_->sprayModeBrush = pictures::FlatTexture(16, 16, {255, 255, 255, 255});
    board_->historyBudgetBytes = options_.historyBudget;
    board_->mainCamera = camera_;
    board_->musicButtonOn = std::make_shared<Sprite>();
    board_->musicButtonOff = std::make_shared<Sprite>();

    SceneObject& root = AddUiRoot(scenes, config);
    // The board has to exist by now, as BuildButtons writes the buttons into its fields.
    BuildButtons(scenes, root, config);
}

void BoardHarness::BuildButtons(SceneControl& scenes, SceneObject& root, const EngineConfig& config) {
    // 40 pixels on a full-size screen, a sliver in a corner of a tiny test outline.
    const float side =
        std::min({40.0f, static_cast<float>(config.width) / 6.0f, static_cast<float>(config.height) / 6.0f});
    // The anchor is also the pivot, so a button sits inside the corner it is anchored to: {1, 0}
    // puts its bottom right corner on that of the screen.
    auto button = [&](const char* name, Vec2 anchor, Vec2 offset) -> UiButton& {
        SceneObject& object = scenes.CreateObject(name, &root);
        auto& rect = object.Add<UiRect>();
        rect.anchor = rect.pivot = anchor;
        rect.position = offset;
        rect.size = {side, side};
        object.Add<UiImage>();
        return object.Add<UiButton>();
    };
    undo_ = &button("UndoButton", {1, 0}, {});
    redo_ = &button("RedoButton", {1, 1}, {});
    blocker_ = &button("Blocker", {0, 1}, {});
    bucket_ = &button("BucketButton", {0, 0}, {});
    // The bottom row runs on from the bucket in steps of one side. At 40 pixels, music starts at x
    // 40 and the size buttons at 80, 120, 160 and 200.
    music_ = &button("MusicButton", {0, 0}, {side, 0});
    for (int i = 0; i < 4; ++i) {
        sizeButtons_.push_back(&button("SizeButton", {0, 0}, {side * static_cast<float>(2 + i), 0}));
    }
    undo_->AddListener([this] { board_->OnUndoButtonClicked(); });
    redo_->AddListener([this] { board_->OnRedoButtonClicked(); });
    board_->undoButton = undo_;
    board_->redoButton = redo_;
    board_->paintBucketButton = bucket_;
    board_->musicButtonController = music_;
    board_->buttonBrushesSize = sizeButtons_;
    SceneObject& preview = scenes.CreateObject("Preview", &root);
    preview.Add<UiRect>().size = {side, side};
    preview_ = &preview.Add<UiImage>();
    // The preview is only looked at. As a raycast target it would catch presses meant for the
    // board beneath it.
    preview_->raycastTarget = false;
    board_->brushColorImage = preview_;
}

void BoardHarness::Frame(const PointerState& pointer) {
    last_ = pointer;
    engine_.RunFrame(pointer, options_.frameSeconds, drawer_);
}

void BoardHarness::FrameWith(const PointerState& pointer, std::vector<TouchPoint> touches) {
    last_ = pointer;
    engine_.RunFrame(pointer, touches, options_.frameSeconds, drawer_);
}

// Plays a pinch or a pan with the mouse pointer up. The fingers lie on a level line, half the
// distance to each side of the centre: centre x 100 and distance 40 give 80 and 120. It takes
// steps + 2 frames, and the last held frame is already at the target, so lifting the fingers adds
// no movement.
void BoardHarness::TwoFingers(Vec2 fromCentre, float fromDistance, Vec2 toCentre, float toDistance,
                              int steps) {
    const auto fingers = [](Vec2 centre, float distance, TouchPhase phase) {
        return std::vector<TouchPoint>{{0, {centre.x - distance * 0.5f, centre.y}, phase},
                                       {1, {centre.x + distance * 0.5f, centre.y}, phase}};
    };
    const PointerState up{false, false, false, last_.position};
    FrameWith(up, fingers(fromCentre, fromDistance, TouchPhase::Down));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        FrameWith(up, fingers(fromCentre + (toCentre - fromCentre) * t,
                              fromDistance + (toDistance - fromDistance) * t, TouchPhase::Held));
    }
    FrameWith(up, fingers(toCentre, toDistance, TouchPhase::Up));
}

// A straight stroke in even moves: from 100.5 to 500.5 in 10 steps, each move is 40 pixels. With 0
// steps the pointer is released where it was pressed and never reaches the end point.
void BoardHarness::Stroke(float x0, float y0, float x1, float y1, int steps) {
    Press(x0, y0);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    }
    Release();
}

// Rows are stored from y 0 on, four bytes a pixel. On a canvas 1024 wide, (3, 2) starts at byte (2
// * 1024 + 3) * 4 = 8204. The point must lie on the canvas.
ByteColor BoardHarness::Pixel(int x, int y) const {
    const auto canvas = board_->Canvas();
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(board_->CanvasWidth()) + static_cast<size_t>(x)) * 4;
    return {canvas[i], canvas[i + 1], canvas[i + 2], canvas[i + 3]};
}

// Counts exact matches in all four channels, so a pixel of the same colour with another alpha is
// left out.
int BoardHarness::Count(ByteColor color) const {
    const auto canvas = board_->Canvas();
    int count = 0;
    for (size_t i = 0; i + 3 < canvas.size(); i += 4) {
        count += ByteColor{canvas[i], canvas[i + 1], canvas[i + 2], canvas[i + 3]} == color ? 1 : 0;
    }
    return count;
}

} // namespace quillory::testing
