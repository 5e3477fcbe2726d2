// Autosave: the picture is stored without the home button. Painting that has been quiet for
// kAutosaveQuietSeconds of game time is stored once (a stroke in progress waits for its release,
// and every new write starts the wait again); when the app is hidden or quitting, or the board
// goes with its scene, whatever is not stored yet is stored at once, half a stroke included.
#include "board/ColoringBookManager.h"
#include "platform/Services.h"

namespace quillory {

namespace {

// Game time adds up 1/60 s steps, which fall a hair short of the exact sum: the save is due on
// the frame that completes the quiet time, not one frame later.
constexpr double kClockSlack = 1e-6; // seconds

} // namespace

bool ColoringBookManager::NoteCanvasWrites() {
    if (canvasWritten) {
        canvasWritten = false;
        unsavedChanges = true;
        quietSince = Platform().clock->SinceStart();
    }
    return unsavedChanges;
}

void ColoringBookManager::OnFrame() {
    // Runs before this frame's stroke step, so it sees the writes of the frames before.
    const bool unsaved = NoteCanvasWrites();
    const PointerState& pointer = Platform().input->Pointer();
    const double now = Platform().clock->SinceStart();
    if (pointer.pressed || pointer.held || pointer.released) {
        quietSince = now; // a stroke is quiet from the frame after its release
        return;
    }
    if (unsaved && now - quietSince + kClockSlack >= kAutosaveQuietSeconds) {
        SaveImage(openedKey);
    }
}

void ColoringBookManager::SaveUnsaved() {
    if (NoteCanvasWrites()) {
        SaveImage(openedKey);
    }
}

void ColoringBookManager::OnAppNotice(AppNotice notice) {
    (void)notice; // hidden or quitting, the app may not come back either way
    SaveUnsaved();
}

void ColoringBookManager::OnDestroy() {
    SaveUnsaved();
}

} // namespace quillory
