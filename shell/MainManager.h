// The main menu's controller: shows and hides the colouring and painting panels, plays the menu
// buttons' click, remembers in the "isPainting" preference which kind of menu was chosen last
// (normalised to 0 or 1 whenever the menu starts), and opens the app's store page for rating once
// the parents' check is passed.
#pragma once

#include <string_view>

#include "platform/SceneGraph.h"
#include "platform/Ui.h"

namespace quillory {

class MainManager : public Component {
public:
    // The app's listing in the platform's store; the one place it is written.
    static constexpr std::string_view kStoreUrl = "market://details?id=app.quillory.coloringbook";
    // The preference that says which kind of menu was chosen last: 1 painting, 0 colouring.
    static constexpr std::string_view kIsPaintingKey = "isPainting";

    // Scene settings, in their documented order.
    SceneObject* coloringMenu = nullptr;  // the colouring panel
    SceneObject* paintingMenu = nullptr;  // the painting panel
    UiRect* coloringMenuButton = nullptr; // no operation uses it
    UiRect* paintingMenuButton = nullptr; // no operation uses it

    void OnStart() override;

    // Bound to the menu's buttons.
    void OnMenuButtonClicked(bool isPainting);
    void PlaySoundClick();
    void backbtn();
    void BTNcoloringMenu();
    void BTNpaintingMenu();
    void Rate();
};

} // namespace quillory
