// What the house ads look like, built from Quillory's own pictures: a full-screen card that tells
// a child more pages are coming (the logo over a pile of outline pages) with a large close button,
// and a small strip with the logo and a smaller pile for the banner. Nothing in them links
// anywhere, and nothing in them looks like one of the app's controls: no arrows, no buttons but
// the close, no tiles in a row like the menu's.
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
