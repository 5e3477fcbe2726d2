// Runs one carousel through the engine: a scroll view window, the list object with its grid and
// the carousel, n tiles (each optionally carrying an outline child), backward and forward
// buttons, and the sound controller. The pointer stays in the screen's bottom-left corner, away
// from the scroll view, so pressing it only reaches the carousel's touch tracking. Background work
// is delivered as in scripted runs: a decode posted at set-up arrives in the first frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "browser/ScrollListManager.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "tests/board/BoardHarness.h"
#include "tests/browser/BrowserTestKit.h"
#include "tests/browser/ScrollListManagerProbe.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/RecordingAudio.h"

namespace quillory::testing {

enum class ListClass { Carousel, Variant }; // ScrollListManager or ScrollListManagercopy
enum class Axis { Row, Column };
enum class TileKind { Outlined, Blank };  // with or without a child object
enum class RunStart { Fresh, Continued }; // Fresh: no thumbnail cache, no picture opened yet

struct CarouselOptions {
    ListClass listClass = ListClass::Carousel;
    Axis axis = Axis::Row;
    int tiles = 5;
    TileKind tileKind = TileKind::Outlined;
    std::string prefix = "ColoringList";
    bool useButtons = true;
    Vec2 gridCellSize{}; // zero: the carousel sets it
    Vec2 gridSpacing{};  // zero: the carousel sets it
    double frameSeconds = 1.0 / 60.0;
    StoredPreferences* stored = nullptr; // storage shared across runs; nullptr: the harness's own
    RunStart runStart = RunStart::Fresh;
    int workerThreads = 0; // background work threads; 0: the engine's default
};

class CarouselHarness {
public:
    static constexpr const char* kListScene = "ListScene";
    static constexpr const char* kPaintScene = "PaintScene";

    // Builds the scene (the carousel sets itself up) without running a frame, so no thumbnail that
    // needs decoding is shown yet.
    explicit CarouselHarness(CarouselOptions options = {});
    ~CarouselHarness();
    CarouselHarness(const CarouselHarness&) = delete;
    CarouselHarness& operator=(const CarouselHarness&) = delete;
    CarouselHarness(CarouselHarness&&) = delete;
    CarouselHarness& operator=(CarouselHarness&&) = delete;

    ScrollListManager& List() { return *list_; }
    SceneObject& ListObject() { return list_->Owner(); }
    SceneObject& Tile(int index) { return ListObject().Child(index); }
    UiImage& TileImage(int index) { return *Tile(index).Get<UiImage>(); }
    float TileScale(int index) { return Tile(index).GetTransform().localScale.x; }
    std::vector<float> TileScales();
    ScrollView& Window() { return *window_; }
    SceneObject& Backward() { return *backward_; }
    SceneObject& Forward() { return *forward_; }
    UiRect& ListRect() { return *ListObject().Get<UiRect>(); }
    GridLayout& Grid() { return *ListObject().Get<GridLayout>(); }
    UiRect& WindowRect() { return *window_->Owner().Get<UiRect>(); }

    // The strip's position along the list (x for a row, y for a column), and moving it there.
    float Along();
    void PlaceAt(float along);

    Engine& GetEngine() { return engine_; }
    RecordingAudio& GetAudio() { return audio_; }
    RecordingLog& GetLog() { return log_; }
    CountingPreferences& Preferences() { return *counting_; }
    StoredPreferences& Stored() { return *stored_; }

    // Frames with the pointer up, or held down, in the screen's corner.
    void Idle(int frames = 1);
    void Hold(int frames = 1);
    // Idle frames until the glide has arrived (at most `limit`); false when it never did.
    bool Settle(int limit = 200);
    // The carousel's per-frame update on its own, outside a frame: the scroll view does not move.
    void Update() { list_->OnLateFrame(); }
    // Builds the list scene again, as a return from the board does; no frame runs.
    void Reload();

private:
    void Frame(const PointerState& pointer);
    void BuildScene(SceneControl& scenes);
    void BuildButtons(SceneControl& scenes, SceneObject& root);

    CarouselOptions options_;
    RecordingLog log_;
    RecordingAudio audio_;
    StoredPreferences ownStored_;
    StoredPreferences* stored_;
    std::unique_ptr<PreferenceCache> preferences_;
    std::unique_ptr<CountingPreferences> counting_;
    NullDrawer drawer_;
    Engine engine_;
    ScrollListManager* list_ = nullptr;
    ScrollView* window_ = nullptr;
    SceneObject* backward_ = nullptr;
    SceneObject* forward_ = nullptr;
};

} // namespace quillory::testing
