/*
 * Builds a one-carousel scene inside the engine and drives it frame by frame for the tests. The
 * constructor hands log, audio and preferences to the engine, registers two scenes and loads the
 * list scene, whose builder fills list_, window_, backward_ and forward_. Pointer input then goes
 * through Idle and Hold into Frame, which runs one engine frame of options_.frameSeconds.
 * Preferences pass from the counting wrapper through the cache to the store behind stored_, which
 * outlives the harness when the options supply it.
 */
#include "tests/browser/CarouselHarness.h"

#include "board/ColoringBookManager.h"
#include "browser/ScrollListManagercopy.h"
#include "shell/MusicController.h"

namespace quillory::testing {

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr Vec2 kCorner{2.0f, 2.0f}; // where the pointer rests: no UI element is there

// One value serves as anchor and pivot, so an object at position zero meets its parent at the same
// relative point of both rectangles: {1, 0.5} puts the Forward button's right edge on the root's
// right edge.
UiRect& Place(SceneObject& object, Vec2 anchor, Vec2 size) {
    auto& rect = object.Add<UiRect>();
    rect.anchor = rect.pivot = anchor;
    rect.size = size;
    return rect;
}

} // namespace

CarouselHarness::CarouselHarness(CarouselOptions options)
    : options_(std::move(options)), stored_(options_.stored ? options_.stored : &ownStored_),
      preferences_(std::make_unique<PreferenceCache>(std::make_unique<MemoryBacking>(*stored_))),
      counting_(std::make_unique<CountingPreferences>(*preferences_)),
      engine_(
          EngineConfig{kScreenWidth, kScreenHeight, 3, CompletionTiming::NextFrame, options_.workerThreads}) {
    // These statics outlive a harness, so a fresh run resets them before the scene is built;
    // Continued keeps what an earlier harness in the same process left.
    if (options_.runStart == RunStart::Fresh) {
        ScrollListManagerProbe::ForgetCaches();
        ColoringBookManager::ID = "0";
        ColoringBookManager::maskTexIndex = -1;
    }
    // The services go in before the scene is loaded, because the carousel sets itself up during
    // LoadSceneNow and needs its remembered tile then.
    engine_.SetLog(&log_);
    engine_.SetAudio(&audio_);
    engine_.SetPreferences(counting_.get());
    engine_.RegisterScene(kListScene, [this](SceneControl& scenes, const Services&) { BuildScene(scenes); });
    engine_.RegisterScene(kPaintScene, [](SceneControl&, const Services&) {});
    engine_.LoadSceneNow(kListScene);
}

CarouselHarness::~CarouselHarness() = default;

void CarouselHarness::BuildScene(SceneControl& scenes) {
    SceneObject& music = scenes.CreateObject("MusicController");
    music.Add<MusicController>().clickSound = std::make_shared<AudioClip>(AudioClip{"click", 1});
    scenes.CreateObject("SoundSource", &music).Add<AudioSource>();

    SceneObject& root = scenes.CreateObject("UiRoot");
    Place(root, {0.0f, 0.0f}, {static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)});
    root.Add<UiRaycaster>();
    scenes.CreateObject("EventSystem").Add<EventSystem>();
    // The buttons come before the list because the carousel is given both pointers below. Their
    // listeners read list_ only when clicked, so it need not be set yet.
    BuildButtons(scenes, root);

    SceneObject& window = scenes.CreateObject("Window", &root);
    Place(window, {0.5f, 0.5f}, {});
    window_ = &window.Add<ScrollView>();
    SceneObject& listObject = scenes.CreateObject("List", &window);
    window_->content = &listObject;
    Place(listObject, {0.5f, 0.5f}, {});
    auto& grid = listObject.Add<GridLayout>();
    grid.cellSize = options_.gridCellSize;
    grid.spacing = options_.gridSpacing;
    for (int i = 0; i < options_.tiles; ++i) {
        SceneObject& tile = scenes.CreateObject("Tile" + std::to_string(i), &listObject);
        Place(tile, {0.5f, 0.5f}, {512.0f, 288.0f});
        tile.Add<UiImage>();
        tile.Add<UiButton>().AddListener([this, i] { list_->LoadGame(i); });
        if (options_.tileKind == TileKind::Outlined) {
            scenes.CreateObject("Outline", &tile).Add<UiImage>().raycastTarget = false;
        }
    }
    list_ = options_.listClass == ListClass::Variant ? &listObject.Add<ScrollListManagercopy>()
                                                     : &listObject.Add<ScrollListManager>();
    list_->saveIndexString = options_.prefix;
    list_->horizontalList = options_.axis == Axis::Row;
    list_->useButtons = options_.useButtons;
    list_->backwardButton = backward_;
    list_->forwardButton = forward_;
}

void CarouselHarness::BuildButtons(SceneControl& scenes, SceneObject& root) {
    auto button = [&](const char* name, Vec2 anchor, void (ScrollListManager::*step)()) {
        SceneObject& object = scenes.CreateObject(name, &root);
        Place(object, anchor, {100.0f, 100.0f});
        object.Add<UiImage>();
        object.Add<UiButton>().AddListener([this, step] { (list_->*step)(); });
        return &object;
    };
    backward_ = button("Backward", {0.0f, 0.5f}, &ScrollListManager::BackwardButtonPressed);
    forward_ = button("Forward", {1.0f, 0.5f}, &ScrollListManager::ForwardButtonPressed);
}

std::vector<float> CarouselHarness::TileScales() {
    std::vector<float> scales;
    scales.reserve(static_cast<size_t>(ListObject().ChildCount()));
    for (int i = 0; i < ListObject().ChildCount(); ++i) {
        scales.push_back(TileScale(i));
    }
    return scales;
}

float CarouselHarness::Along() {
    return options_.axis == Axis::Row ? ListRect().position.x : ListRect().position.y;
}

void CarouselHarness::PlaceAt(float along) {
    ListRect().position = options_.axis == Axis::Row ? Vec2{along, 0.0f} : Vec2{0.0f, along};
}

void CarouselHarness::Frame(const PointerState& pointer) {
    engine_.RunFrame(pointer, options_.frameSeconds, drawer_);
}

void CarouselHarness::Idle(int frames) {
    for (int i = 0; i < frames; ++i) {
        Frame({false, false, false, kCorner});
    }
}

void CarouselHarness::Hold(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Only the first frame reports a new press: Hold(3) gives one press and two held frames.
        // No release is sent, so a following Idle just shows the pointer up.
        Frame({i == 0, true, false, kCorner});
    }
}

bool CarouselHarness::Settle(int limit) {
    for (int i = 0; i < limit; ++i) {
        // The frame runs before the check, so a harness already at rest still advances by one
        // frame.
        Idle();
        // At rest means no glide of the carousel's own and no spring of the scroll view either.
        if (!ScrollListManagerProbe::Lerping(*list_) && window_->velocity.x == 0.0f &&
            window_->velocity.y == 0.0f) {
            return true;
        }
    }
    return false;
}

void CarouselHarness::Reload() {
    // BuildScene runs again and replaces list_, window_ and the button pointers, so references
    // taken earlier from List() or Tile() must be fetched anew. The preferences and their store
    // carry over.
    engine_.LoadSceneNow(kListScene);
}

} // namespace quillory::testing
