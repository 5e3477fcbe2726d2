// The paint-bucket fills: the board's buffers handed to the span fill it keeps for reuse.
#include "board/ColoringBookManager.h"
#include "pixels/AreaLock.h"
#include "pixels/FloodFill.h"
#include "pixels/PatternView.h"

namespace quillory {

void ColoringBookManager::FloodFillMaskOnlyWithThreshold(int x, int y) {
    fillWorkspace.FillSolid({maskPixels, texWidth, texHeight}, x, y, {pixels, texWidth, texHeight},
                            paintColor, lockMaskPixels);
}

// The canvas decides its own region: the fill judges it as it was before any pixel is painted.
void ColoringBookManager::FloodFillWithTreshold(int x, int y) {
    fillWorkspace.FillSolid({pixels, texWidth, texHeight}, x, y, {pixels, texWidth, texHeight}, paintColor,
                            lockMaskPixels);
}

// The pixel writes of a pattern fill test the fill's own fresh region, which every region pixel
// passes, so the fill copies the texel into each of them.
void ColoringBookManager::FloodFillPatternMaskOnlyWithThreshold(int x, int y) {
    fillWorkspace.FillPattern(
        {maskPixels, texWidth, texHeight}, x, y, {pixels, texWidth, texHeight},
        PatternView::FromColumns(patternBrushBytes, customPatternWidth, customPatternHeight), lockMaskPixels);
}

void ColoringBookManager::FloodFillPatternWithTreshold(int x, int y) {
    fillWorkspace.FillPattern(
        {pixels, texWidth, texHeight}, x, y, {pixels, texWidth, texHeight},
        PatternView::FromColumns(patternBrushBytes, customPatternWidth, customPatternHeight), lockMaskPixels);
}

void ColoringBookManager::DrawPatternPaintBucketCircle(int x, int y) {
    const PictureView canvas{pixels, texWidth, texHeight};
    const PatternView pattern =
        PatternView::FromColumns(patternBrushBytes, customPatternWidth, customPatternHeight);
    if (!canvas.Contains(x, y) || pattern.IsEmpty()) {
        return;
    }
    const size_t i = canvas.Index(x, y);
    if (AreaLock::When(useLockArea, lockMaskPixels).Allows(i)) {
        CopyTexel(canvas.Pixel(i), pattern, x, y);
    }
}

bool ColoringBookManager::CompareThreshold(uint8_t a, uint8_t b) {
    return WithinFillThreshold(a, b);
}

} // namespace quillory
