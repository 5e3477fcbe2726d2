#include "scenes/StorageWarningObject.h"

#include "scenes/BoardLayout.h"
#include "scenes/Content.h"
#include "shell/StorageWarningSign.h"

namespace quillory {

void BuildStorageWarning(SceneControl& scenes, const Services& services) {
    UiBuilder ui(scenes, services);
    // No rectangle of its own: the sign is placed on the whole screen.
    SceneObject& holder = scenes.CreateObject("StorageStatus");
    // One board button's size, in the second slot of the top edge counted from the left: on the
    // board that is canvas between the tool strip and the top bar; on the menus, open space between
    // the back arrow and the title.
    BoardCounts counts;
    counts.colours = static_cast<int>(content::kPalette.size());
    const BoardLayout layout(ui.Width(), ui.Height(), counts, content::kSheetAspect);
    const float button = layout.Button();
    const float x = 2.0f * button + 6.0f * layout.Gap();
    UiImage& sign = ui.Image(std::string(kStorageWarningName), holder,
                             {{0.0f, 1.0f}, {0.0f, 1.0f}, {x, -1.5f * layout.Gap()}, {button, button}},
                             ui.Picture(content::kStorageWarningIcon));
    sign.raycastTarget = false;
    sign.Owner().SetActive(false);
    holder.Add<StorageWarningSign>().sign = &sign.Owner();
}

} // namespace quillory
