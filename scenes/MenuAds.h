// The main menu's advertising: the AdsManager object and the moments that call it. Ads come only
// at a child's natural breaks: the banner on the menu, an interstitial when a panel is closed with
// the back button; opening a picture takes the banner away, so no ad is ever shown on the board.
#pragma once

#include "platform/Scenes.h"

namespace quillory {

// Runs after the menu is built: it binds to the menu's "BackButton" and picture tiles by name.
void BuildMenuAds(SceneControl& scenes);

} // namespace quillory
