// The buffers a board hands to its fills, in tiny form: canvas, outline picture, lock mask and a
// 2 x 2 pattern, with each of the five searches run by name so one case can cover them all.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pixels/FloodFill.h"
#include "tests/support/PictureRows.h"

namespace quillory::testing {

// The first half of a name says what is written and the second which picture is searched;
// LockSearch searches the outline too.
enum class FillKind { SolidByCanvas, SolidByOutline, PatternByCanvas, PatternByOutline, LockSearch };

inline std::string Name(FillKind kind) {
    switch (kind) {
    case FillKind::SolidByCanvas:
        return "SolidByCanvas";
    case FillKind::SolidByOutline:
        return "SolidByOutline";
    case FillKind::PatternByCanvas:
        return "PatternByCanvas";
    case FillKind::PatternByOutline:
        return "PatternByOutline";
    case FillKind::LockSearch:
        return "LockSearch";
    }
    return "?";
}

inline void PrintTo(FillKind kind, std::ostream* out) {
    *out << Name(kind);
}

struct FillFixture {
    pictures::Picture canvas;
    pictures::Picture outline;
    std::vector<uint8_t> lock;
    // Texels (10, 20, 30, 255), (40, 50, 60, 255) in column 0, (70, 80, 90, 255), (100, 110, 120, 0) in
    // column 1.
    std::vector<uint8_t> pattern{10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 0};
    ByteColor paint{255, 0, 0, 255};
    FloodFill fill;

    // lock takes its size from the member canvas, since the parameter has been moved from by then.
    // This works because canvas is declared ahead of lock.
    FillFixture(pictures::Picture canvasPicture, pictures::Picture outlinePicture)
        : canvas(std::move(canvasPicture)), outline(std::move(outlinePicture)), lock(canvas.bytes.size(), 0) {
    }

    PatternView Pattern() const { return PatternView::FromColumns(pattern, 2, 2); }

    // The ByCanvas kinds search the very picture they paint, so the fill changes pixels that its
    // own search reads; the ByOutline kinds leave the searched picture alone. Results stay in
    // canvas and lock, and a second Run starts from them with the same FloodFill.
    void Run(FillKind kind, int x, int y) {
        const ConstPictureView byCanvas = canvas.View();
        const ConstPictureView byOutline = outline.View();
        switch (kind) {
        case FillKind::SolidByCanvas:
            fill.FillSolid(byCanvas, x, y, canvas.View(), paint, lock);
            break;
        case FillKind::SolidByOutline:
            fill.FillSolid(byOutline, x, y, canvas.View(), paint, lock);
            break;
        case FillKind::PatternByCanvas:
            fill.FillPattern(byCanvas, x, y, canvas.View(), Pattern(), lock);
            break;
        case FillKind::PatternByOutline:
            fill.FillPattern(byOutline, x, y, canvas.View(), Pattern(), lock);
            break;
        case FillKind::LockSearch:
            // Gets neither the canvas nor a paint: the lock mask is its only output.
            fill.MarkRegion(byOutline, x, y, lock);
            break;
        }
    }

    // What this kind writes into a pixel it fills.
    void Expect(FillKind kind, pictures::Picture& picture, int x, int y) const {
        if (kind == FillKind::SolidByCanvas || kind == FillKind::SolidByOutline) {
            picture.Set(x, y, {paint.r, paint.g, paint.b, paint.a});
        } else if (kind != FillKind::LockSearch) {
            // Picture coordinates go straight to Texel. At (1, 1) the texel is (100, 110, 120, 0),
            // so a filled pixel can end with alpha 0.
            const uint8_t* texel = Pattern().Texel(x, y);
            picture.Set(x, y, {texel[0], texel[1], texel[2], texel[3]});
        }
    }

    // Wraps a copy of the mask as a picture of the canvas's size, so that the picture helpers can
    // work on it.
    pictures::Picture Lock() const { return {canvas.width, canvas.height, lock}; }
};

} // namespace quillory::testing
