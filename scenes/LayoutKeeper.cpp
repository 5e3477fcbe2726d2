/*
 * Compares the screen size with the last one seen each frame and, when it differs, runs the
 * relayout callbacks, then reapplies every kept placement.
 */
#include "scenes/LayoutKeeper.h"

namespace quillory {

void LayoutKeeper::Keep(UiRect& rect, Place place) {
    // Must come before the move below, which can leave place empty. Only rect's address is kept,
    // so it must outlive its use here.
    Apply(rect, place());
    kept_.emplace_back(&rect, std::move(place));
}

void LayoutKeeper::OnResize(std::function<void(float width, float height)> relayout) {
    relayouts_.push_back(std::move(relayout));
}

void LayoutKeeper::OnCreate() {
    // The scene was built for this size.
    if (const AppServices* app = Platform().app) {
        width_ = app->ScreenWidth();
        height_ = app->ScreenHeight();
    }
}

void LayoutKeeper::OnFrame() {
    const AppServices* app = Platform().app;
    if (app == nullptr) {
        return;
    }
    const int width = app->ScreenWidth();
    const int height = app->ScreenHeight();
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    // These go first because a place function may read state that a callback updates.
    for (const auto& relayout : relayouts_) {
        relayout(static_cast<float>(width), static_cast<float>(height));
    }
    for (auto& [rect, place] : kept_) {
        Apply(*rect, place());
    }
}

void LayoutKeeper::Apply(UiRect& rect, const Placement& placement) {
    rect.anchor = placement.anchor;
    rect.pivot = placement.pivot;
    rect.position = placement.position;
    rect.size = placement.size;
}

} // namespace quillory
