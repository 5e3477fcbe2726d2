// A stamp is a small RGBA picture, a ConstPictureView stored like the canvas (row 0 at the
// bottom), stamped around a canvas pixel: stickers in their own colours, spray shapes as a mask in
// the paint colour. Only the stamp's alpha byte decides where it paints.
#pragma once

#include "pixels/AreaLock.h"
#include "pixels/ByteColor.h"
#include "platform/Clock.h"
#include "platform/PictureView.h"

namespace quillory {

struct StampOrigin {
    int x = 0; // canvas pixel that receives stamp pixel (0, 0)
    int y = 0;
};

// Centres the stamp on (px, py) by its half width, width / 2 (stamps are square, so it serves as
// the half height too; it equals the board's trunc(width * 0.5)), pushed back inside the canvas
// at the left, right and top, and kept off row 0 at the bottom (the start row is never below 1
// unless the stamp is too tall).
StampOrigin PlaceStamp(const ConstPictureView& stamp, int px, int py, int canvasWidth, int canvasHeight);

// Copies every stamp pixel whose alpha is not 0, all four bytes, so a partly transparent pixel
// replaces the canvas pixel alpha included. The lock is not consulted: stickers cross lines.
void DrawStickerStamp(const PictureView& canvas, const ConstPictureView& stamp, int px, int py);

// For every stamp pixel whose alpha is not 0 and that the lock allows, in stamp order, draws 0 or
// 1: 1 marker-blends the paint colour in, 0 writes its R, G, B with alpha 255.
void DrawSprayStamp(const PictureView& canvas, AreaLock lock, const ConstPictureView& stamp, int px, int py,
                    ByteColor paint, RandomSource& random);

} // namespace quillory
