// A scroll view scene for the scroll, clipping and press tests, on an 800 x 400 screen:
//
//   back     a full-screen image behind everything
//   mount    a full-screen rectangle whose local scale scales the view and all inside it
//   view     200 x 100, centred on (400, 200): the scroll view
//   strip    its content, centred, with a one-row grid of 200 x 100 cells
//   tile 0-4 buttons filling the strip's cells, so tile k is centred at (k - 2) * 200 from it
//   cover    an image drawn over the view's top-right corner (x 480..500, y 230..250)
//
// A click on tile k appends k to `clicks`.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/EngineTestKit.h"

namespace quillory::enginetest {

enum class Clipping { Off, On };

struct StripOptions {
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    Clipping clipping = Clipping::Off;
    float mountScale = 1.0f;
    Vec2 stripSize{1000.0f, 100.0f};
};

class ScrollTestScene {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 400;
    static constexpr Vec2 kViewCentre{400.0f, 200.0f};
    static constexpr Vec2 kCorner{2.0f, 2.0f}; // on the background only
    static constexpr int kTiles = 5;

    explicit ScrollTestScene(StripOptions options = {}) : engine({kWidth, kHeight, 1}) {
        engine.RegisterScene("scroll", [](SceneControl&, const Services&) {});
        engine.LoadSceneNow("scroll");
        Build(options);
    }

    SceneControl& Scenes() { return *engine.GetServices().scenes; }
    UiQuery& Ui() { return *engine.GetServices().ui; }
    UiRect& StripRect() { return *strip->Get<UiRect>(); }
    Vec2 StripAt() { return StripRect().position; }

    void Frame(const PointerState& pointer) { engine.RunFrame(pointer, kStep, drawer); }
    void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frame(enginetest::Idle());
        }
    }
    // Presses at `from`, then holds at `steps` points evenly on the way to `to` (one a frame).
    void PressAndMove(Vec2 from, Vec2 to, int steps) {
        Frame(Press(from));
        for (int i = 1; i <= steps; ++i) {
            Frame(Hold(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))));
        }
    }
    void Drag(Vec2 from, Vec2 to, int steps) {
        PressAndMove(from, to, steps);
        Frame(Release(to));
    }
    // What the app does in its late update (the carousel's moment in a frame), on the strip.
    std::function<void()>& LateUpdate() {
        if (app_ == nullptr) {
            app_ = &strip->Add<ProbeComponent>(journal, "app");
        }
        return app_->onLateFrame;
    }

    Journal journal; // before the engine, whose objects write to it until they are gone
    Engine engine;
    RecordingDrawer drawer;
    SceneObject* mount = nullptr;
    ScrollView* view = nullptr;
    SceneObject* strip = nullptr;
    std::vector<SceneObject*> tiles;
    std::vector<int> clicks;

private:
    ProbeComponent* app_ = nullptr;

    UiRect& Rect(SceneObject& object, Vec2 size) {
        auto& rect = object.Add<UiRect>();
        rect.size = size;
        return rect;
    }

    void Build(const StripOptions& options) {
        Scenes().CreateObject("events").Add<EventSystem>();
        SceneObject& back = Scenes().CreateObject("back");
        Rect(back, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
        back.Add<UiImage>();
        mount = &Scenes().CreateObject("mount");
        Rect(*mount, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
        mount->GetTransform().localScale = {options.mountScale, options.mountScale, 1.0f};
        SceneObject& viewObject = Scenes().CreateObject("view", mount);
        Rect(viewObject, {200.0f, 100.0f});
        view = &viewObject.Add<ScrollView>();
        view->horizontal = options.horizontal;
        view->vertical = options.vertical;
        view->inertia = options.inertia;
        view->clipContent = options.clipping == Clipping::On;
        strip = &Scenes().CreateObject("strip", &viewObject);
        view->content = strip;
        Rect(*strip, options.stripSize);
        auto& grid = strip->Add<GridLayout>();
        grid.cellSize = {200.0f, 100.0f};
        grid.startAxis = GridAxis::Vertical;
        grid.constraint = GridConstraint::FixedRowCount;
        for (int k = 0; k < kTiles; ++k) {
            SceneObject& tile = Scenes().CreateObject("tile " + std::to_string(k), strip);
            Rect(tile, {10.0f, 10.0f}); // the grid sizes it
            tile.Add<UiImage>();
            tile.Add<UiButton>().AddListener([this, k] { clicks.push_back(k); });
            tiles.push_back(&tile);
        }
        SceneObject& cover = Scenes().CreateObject("cover");
        auto& coverRect = Rect(cover, {20.0f, 20.0f});
        coverRect.anchor = coverRect.pivot = {0.0f, 0.0f};
        coverRect.position = {480.0f, 230.0f};
        cover.Add<UiImage>();
    }
};

} // namespace quillory::enginetest
