// The lock mask of a press: the outline region under the finger, decided by the outline alone,
// so repeated strokes in one shape always get the same region whatever has been painted.
#include "board/ColoringBookManager.h"
#include "pixels/FloodFill.h"

namespace quillory {

void ColoringBookManager::CreateAreaLockMask(int x, int y) {
    LockAreaFillWithThresholdMaskOnly(x, y);
}

void ColoringBookManager::LockAreaFillWithThresholdMaskOnly(int x, int y) {
    fillWorkspace.MarkRegion({maskPixels, texWidth, texHeight}, x, y, lockMaskPixels);
}

} // namespace quillory
