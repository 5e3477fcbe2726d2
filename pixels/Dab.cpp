#include "pixels/Dab.h"

#include <cstring>
#include <span>

#include "pixels/PixelWrites.h"

namespace quillory {

namespace {

// The most pixels of a row handled as one piece: the random draws and the texels of a piece wait
// in a buffer on the stack before they are written.
constexpr int kPiecePixels = 256;

uint32_t Word(const uint8_t* bytes) {
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The magic brush's pixel: the marker blend on a draw of 1, the plain colour otherwise. Both are
// worked out and one is kept, since a branch on a fair coin would be mispredicted half the time.
void MagicPixel(uint8_t* pixel, ByteColor color, MarkerWeights weights, uint8_t draw) {
    uint8_t blended[4] = {pixel[0], pixel[1], pixel[2], pixel[3]};
    MarkerBlend(blended, color, weights);
    uint8_t plain[4];
    CopyColor(plain, color);
    const uint32_t keep = draw == 1 ? ~uint32_t{0} : uint32_t{0};
    const uint32_t word = (Word(blended) & keep) | (Word(plain) & ~keep);
    std::memcpy(pixel, &word, sizeof word);
}

// Calls write(index, px, py, count) for the pieces of each footprint row, at most kPiecePixels long.
template <typename Write> void ForEachDabPiece(const PictureView& canvas, Dab dab, Write&& write) {
    ForEachDabRow(canvas, dab, [&](size_t index, int px, int py, int count) {
        for (int done = 0; done < count; done += kPiecePixels) {
            write(index + static_cast<size_t>(done) * 4, px + done, py, std::min(kPiecePixels, count - done));
        }
    });
}

} // namespace

void DrawSolidDab(const PictureView& canvas, AreaLock lock, Dab dab, ByteColor color) {
    ForEachDabPixel(canvas, lock, dab,
                    [&](size_t index, int, int) { CopyColor(canvas.Pixel(index), color); });
}

void DrawMarkerDab(const PictureView& canvas, AreaLock lock, Dab dab, ByteColor color) {
    const MarkerWeights weights = MarkerWeights::For(color);
    ForEachDabPixel(canvas, lock, dab,
                    [&](size_t index, int, int) { MarkerBlend(canvas.Pixel(index), color, weights); });
}

// A row's texels are copied as one run, which steps through the pattern instead of dividing per
// pixel; under the lock they go through a buffer and only the pixels the lock allows take theirs.
void DrawPatternDab(const PictureView& canvas, AreaLock lock, Dab dab, const PatternView& pattern) {
    if (pattern.IsEmpty()) {
        return; // no pattern chosen yet: nothing to sample
    }
    ForEachDabPiece(canvas, dab, [&](size_t index, int px, int py, int count) {
        if (!lock.IsOn()) {
            pattern.CopyRun(canvas.Pixel(index), px, py, count);
            return;
        }
        uint8_t texels[kPiecePixels * 4];
        pattern.CopyRun(texels, px, py, count);
        for (int i = 0; i < count; ++i) {
            const size_t at = index + static_cast<size_t>(i) * 4;
            if (lock.Allows(at)) {
                std::memcpy(canvas.Pixel(at), texels + static_cast<size_t>(i) * 4, 4);
            }
        }
    });
}

// One draw per painted pixel in footprint order, as before, but asked for a piece at a time: the
// draws come out the same as one call per pixel.
void DrawMagicDab(const PictureView& canvas, AreaLock lock, Dab dab, ByteColor color, RandomSource& random) {
    const MarkerWeights weights = MarkerWeights::For(color);
    ForEachDabPiece(canvas, dab, [&](size_t index, int, int, int count) {
        uint8_t draws[kPiecePixels];
        if (!lock.IsOn()) {
            random.FlipCoins(std::span<uint8_t>(draws, static_cast<size_t>(count)));
            for (int i = 0; i < count; ++i) {
                MagicPixel(canvas.Pixel(index + static_cast<size_t>(i) * 4), color, weights, draws[i]);
            }
            return;
        }
        size_t allowed = 0;
        for (int i = 0; i < count; ++i) {
            allowed += lock.Allows(index + static_cast<size_t>(i) * 4) ? 1 : 0;
        }
        random.FlipCoins(std::span<uint8_t>(draws, allowed));
        size_t next = 0;
        for (int i = 0; i < count; ++i) {
            const size_t at = index + static_cast<size_t>(i) * 4;
            if (lock.Allows(at)) {
                MagicPixel(canvas.Pixel(at), color, weights, draws[next++]);
            }
        }
    });
}

} // namespace quillory
