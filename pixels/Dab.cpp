#include "pixels/Dab.h"

#include "pixels/PixelWrites.h"

namespace quillory {

void DrawSolidDab(const PictureView& canvas, AreaLock lock, Dab dab, ByteColor color) {
    ForEachDabPixel(canvas, lock, dab,
                    [&](size_t index, int, int) { CopyColor(canvas.Pixel(index), color); });
}

void DrawMarkerDab(const PictureView& canvas, AreaLock lock, Dab dab, ByteColor color) {
    const MarkerWeights weights = MarkerWeights::For(color);
    ForEachDabPixel(canvas, lock, dab,
                    [&](size_t index, int, int) { MarkerBlend(canvas.Pixel(index), color, weights); });
}

void DrawPatternDab(const PictureView& canvas, AreaLock lock, Dab dab, const PatternView& pattern) {
    if (pattern.IsEmpty()) {
        return; // no pattern chosen yet: nothing to sample
    }
    ForEachDabPixel(canvas, lock, dab,
                    [&](size_t index, int px, int py) { CopyTexel(canvas.Pixel(index), pattern, px, py); });
}

void DrawMagicDab(const PictureView& canvas, AreaLock lock, Dab dab, ByteColor color, RandomSource& random) {
    const MarkerWeights weights = MarkerWeights::For(color);
    ForEachDabPixel(canvas, lock, dab, [&](size_t index, int, int) {
        if (random.Range(0, 2) == 1) {
            MarkerBlend(canvas.Pixel(index), color, weights);
        } else {
            CopyColor(canvas.Pixel(index), color);
        }
    });
}

} // namespace quillory
