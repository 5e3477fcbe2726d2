// Undo and redo over the snapshot history. Between strokes the canvas equals the current
// snapshot, the one RedoIndex places before the end of the list; the snapshots after it are what
// redo brings back.
#include "board/ColoringBookManager.h"
#include "platform/Services.h"

namespace quillory {

void ColoringBookManager::SetRedoIndex(int value) {
    redoIndex = value;
    const int count = undoPixels ? undoPixels->Count() : 0;
    if (undoButton != nullptr) {
        undoButton->interactable = count - 1 - value > 0;
    }
    if (redoButton != nullptr) {
        redoButton->interactable = count > 0 && redoIndex > 0;
    }
}

void ColoringBookManager::DropUndoneSnapshots() {
    undoPixels->RemoveNewest(RedoIndex());
    SetRedoIndex(0);
}

void ColoringBookManager::RecordSnapshot() {
    if (RedoIndex() > 0) {
        undoPixels->RemoveNewest(RedoIndex());
    }
    // By the invariant, the canvas is the newest snapshot once the undone ones are gone, but for
    // the tiles written since: only those are compressed.
    undoPixels->Append(pixels, historyTouched);
    historyTouched.Clear();
    // The history keeps to its memory budget by forgetting the oldest strokes; the newest
    // snapshot is the current one and always stays.
    undoPixels->TrimToBudget(undoPixels->Count() - 1);
    SetRedoIndex(0);
}

bool ColoringBookManager::RestoreSnapshot(int index) {
    // Only the tiles in which the two snapshots differ, and those painted since, are written. A
    // damaged snapshot leaves the canvas untouched, so the picture on screen is never lost.
    const int current = undoPixels->Count() - 1 - RedoIndex();
    if (!undoPixels->Restore(index, pixels, current, historyTouched)) {
        Platform().log->Error("a history snapshot could not be restored; the canvas is kept as it is");
        return false;
    }
    historyTouched.Clear();
    Upload();
    return true;
}

void ColoringBookManager::MarkAreaChanged(int x0, int y0, int x1, int y1) {
    MarkRowsChanged(y0, y1);
    historyTouched.Mark(x0, y0, x1, y1);
}

void ColoringBookManager::OnUndoButtonClicked() {
    const int c = undoPixels->Count() - RedoIndex();
    if (c - 1 <= 0) {
        return;
    }
    if (!RestoreSnapshot(c - 2)) {
        return;
    }
    SetRedoIndex(RedoIndex() + 1);
}

void ColoringBookManager::OnRedoButtonClicked() {
    const int count = undoPixels->Count();
    if (count <= 0 || RedoIndex() <= 0) {
        return;
    }
    if (!RestoreSnapshot(count - RedoIndex())) {
        return;
    }
    SetRedoIndex(RedoIndex() - 1);
}

} // namespace quillory
