// The sign that the pictures are not being kept: while the preference store cannot write (a full
// disk, a read-only folder, a file it cannot open), a crossed-out disk shows over whichever scene
// is on the screen, from the first frame; it goes with the first flush that succeeds. One for the
// whole run, on an object kept across scenes. The sign takes no touches, so what lies under it
// keeps working.
#pragma once

#include "platform/SceneGraph.h"

namespace quillory {

class StorageWarningSign : public Component {
public:
    SceneObject* sign = nullptr; // the picture, named "StorageWarning": a child of this object

    void OnCreate() override;
    // After every other per-frame step, so a flush made this frame shows in this frame's picture.
    void OnLateFrame() override;

private:
    void Show() const;
};

} // namespace quillory
