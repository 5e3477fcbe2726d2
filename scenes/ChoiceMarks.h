// Marks the board's current choices on their own buttons: a frame behind the colour being painted
// with and one behind the brush size (or the bucket, while it is on). They follow the board's
// state every frame, whichever button, tool or undo changed it, and the layout of the moment.
#pragma once

#include <memory>

#include "board/ColoringBookManager.h"
#include "scenes/BoardLayout.h"

namespace quillory {

class ChoiceMarks : public Component {
public:
    std::shared_ptr<const BoardLayout> layout;
    const ColoringBookManager* board = nullptr;
    SceneObject* colourMark = nullptr;
    SceneObject* sizeMark = nullptr;

    void OnLateFrame() override;

private:
    void MarkSlot(SceneObject* mark, BoardGroup group, int index) const;
};

} // namespace quillory
