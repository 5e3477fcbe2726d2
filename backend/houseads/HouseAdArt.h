// What the house ads look like, built from Quillory's own pictures: a full-screen card that tells
// a child more pages are coming (the logo, three outline pages and an arrow) with a large close
// button, and a small strip of pages for the banner. Nothing in them links anywhere.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/Ads.h"
#include "platform/Services.h"

namespace quillory {

struct HouseAdPictures {
    std::shared_ptr<Sprite> logo;
    std::shared_ptr<Sprite> close;
    std::shared_ptr<Sprite> more;
    std::vector<std::shared_ptr<Sprite>> pages;

    // Every picture from the assets folder, or nothing when one of them cannot be read.
    static std::optional<HouseAdPictures> Load(AssetLoader& assets);
};

struct InterstitialObjects {
    SceneObject* layer = nullptr; // covers the screen and takes every touch while shown
    UiButton* card = nullptr;
    UiButton* close = nullptr; // "AdCloseButton"
};

// Both are built inactive under root; `screen` is the screen's rectangle in pixels.
InterstitialObjects BuildInterstitial(SceneControl& scenes, SceneObject& root, RectF screen,
                                      const HouseAdPictures& pictures);
SceneObject& BuildBanner(SceneControl& scenes, SceneObject& root, RectF screen,
                         const HouseAdPictures& pictures, BannerPosition position);

} // namespace quillory
