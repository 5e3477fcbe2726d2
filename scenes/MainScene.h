// The main menu (build index 1): the logo, a big button for the colouring books and one for free
// painting, the rate button, and a panel for each kind holding its picture carousel with backward
// and forward buttons; a back button closes the open panel. Objects are named for scripts and
// tests: "ColoringMenuButton", "PaintingMenuButton", "BackButton", "RateButton",
// "ColoringBackward", "ColoringForward", "PaintingBackward", "PaintingForward", and the tiles
// "ColoringTile0", "PaintingTile0" and on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

namespace quillory {

inline constexpr std::string_view kMainSceneName = "MainScene";
// Picture key prefixes of the two lists, kept apart so that no sheet shares a record with a page.
inline constexpr std::string_view kColoringListKey = "ColoringList";
inline constexpr std::string_view kPaintingListKey = "PaintingList";

void BuildMainScene(SceneControl& scenes, const Services& services);

// A picture that one of the menu's tiles stands for: its picture key and the outline page it is
// painted on (empty for a blank sheet).
struct MenuPicture {
    std::string key;
    std::string_view page;
};

// Every tile's picture, the colouring list's first, each list in tile order.
std::vector<MenuPicture> MenuPictures();

} // namespace quillory
