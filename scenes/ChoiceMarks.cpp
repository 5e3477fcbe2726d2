/*
 * Each late frame turns the board's chosen colour, brush size and bucket state into button slots,
 * then fits each mark to its slot or hides it when there is none.
 */
#include "scenes/ChoiceMarks.h"

#include <algorithm>

namespace quillory {

void ChoiceMarks::OnLateFrame() {
    if (layout == nullptr || board == nullptr) {
        return;
    }
    const auto& colours = board->paintColors;
    const auto colour = std::find(colours.begin(), colours.end(), board->ChosenColor());
    MarkSlot(colourMark, BoardGroup::Colours,
             colour == colours.end() ? -1 : static_cast<int>(colour - colours.begin()));
    // The sizes group: the preview, the sizes, then the bucket.
    const auto& sizes = board->brushesSize;
    const auto size = std::find(sizes.begin(), sizes.end(), board->ChosenBrushSize());
    // The bucket wins over any size. Slot 0 is the preview, so with four sizes the third is slot 3
    // and the bucket slot 5.
    const int sizeSlot = board->BucketChosen() ? 1 + static_cast<int>(sizes.size())
                         : size == sizes.end() ? -1
                                               : 1 + static_cast<int>(size - sizes.begin());
    MarkSlot(sizeMark, BoardGroup::Sizes, sizeSlot);
}

void ChoiceMarks::MarkSlot(SceneObject* mark, BoardGroup group, int index) const {
    if (mark == nullptr) {
        return;
    }
    if (mark->ActiveSelf() != (index >= 0)) {
        mark->SetActive(index >= 0);
    }
    if (index < 0) {
        return;
    }
    // The button's square grown by half a gap all round: around it, clear of its neighbours.
    const Placement slot = layout->Slot(group, index);
    auto* rect = mark->Get<UiRect>();
    const float margin = layout->Gap() * 0.5f;
    rect->anchor = slot.anchor;
    rect->pivot = slot.pivot;
    // With a lower-left pivot, moving back one margin and growing by two keeps the mark centred: a
    // gap of 8 shows 4 pixels on each side.
    rect->position = {slot.position.x - margin, slot.position.y - margin};
    rect->size = {slot.size.x + 2.0f * margin, slot.size.y + 2.0f * margin};
}

} // namespace quillory
