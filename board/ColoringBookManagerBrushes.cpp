// Round dabs, lines of dabs and the pattern bytes: the board's state handed to the dab writes.
#include "board/ColoringBookManager.h"
#include "pixels/Dab.h"
#include "pixels/Line.h"
#include "pixels/PictureTransforms.h"
#include "pixels/PixelWrites.h"
#include "platform/Services.h"

namespace quillory {

// The lock mask is read only while useLockArea is set, and it must already hold the region marked
// by CreateAreaLockMask. The bucket fills are handed the same lockMaskPixels as their region
// buffer, so a fill replaces what an earlier press marked there.
void ColoringBookManager::DrawCircle(int x, int y) {
    DrawSolidDab({pixels, texWidth, texHeight}, AreaLock::When(useLockArea, lockMaskPixels),
                 {x, y, brushSize}, paintColor);
}

void ColoringBookManager::DrawAdditiveCircle(int x, int y) {
    DrawMarkerDab({pixels, texWidth, texHeight}, AreaLock::When(useLockArea, lockMaskPixels),
                  {x, y, brushSize}, paintColor);
}

// The bytes, width and height must all come from the same PreparePattern call, because FromColumns
// reads the flat byte list by those two sizes.
void ColoringBookManager::DrawPatternCircle(int x, int y) {
    DrawPatternDab({pixels, texWidth, texHeight}, AreaLock::When(useLockArea, lockMaskPixels),
                   {x, y, brushSize},
                   PatternView::FromColumns(patternBrushBytes, customPatternWidth, customPatternHeight));
}

// Paints from magicColor rather than paintColor, and draws from the same random source that the
// spray uses.
void ColoringBookManager::DrawMagicCircle(int x, int y) {
    DrawMagicDab({pixels, texWidth, texHeight}, AreaLock::When(useLockArea, lockMaskPixels),
                 {x, y, brushSize}, magicColor, *Platform().random);
}

// The line walk only chooses the centres; each one goes through DrawCircle, so the area lock holds
// along the whole line and not just at its ends.
void ColoringBookManager::DrawLine(Vec2 start, Vec2 end) {
    ForEachLineDab(start, end, brushSize, [this](int x, int y) { DrawCircle(x, y); });
}

void ColoringBookManager::DrawAdditiveLine(Vec2 start, Vec2 end) {
    ForEachLineDab(start, end, brushSize, [this](int x, int y) { DrawAdditiveCircle(x, y); });
}

void ColoringBookManager::DrawLineWithPattern(Vec2 start, Vec2 end) {
    ForEachLineDab(start, end, brushSize, [this](int x, int y) { DrawPatternCircle(x, y); });
}

void ColoringBookManager::DrawMagicLine(Vec2 start, Vec2 end) {
    ForEachLineDab(start, end, brushSize, [this](int x, int y) { DrawMagicCircle(x, y); });
}

// The argument is added to a byte pointer as it stands, so it is a byte offset and not a pixel
// number: with four bytes to a pixel, pixel 10 starts at 40. Neither the lock nor the canvas
// bounds are tested here.
void ColoringBookManager::DrawPoint(int pixel) {
    CopyColor(pixels.data() + pixel, paintColor);
}

// The pattern is read unscaled, column by column; the brush size does not touch it.
void ColoringBookManager::PreparePattern(int num) {
    const std::shared_ptr<Texture> copy = DuplicateTexture(*customPatterns[static_cast<size_t>(num)]);
    customPatternWidth = copy->Width();
    customPatternHeight = copy->Height();
    patternBrushBytes = ReadColumns(*copy);
}

} // namespace quillory
