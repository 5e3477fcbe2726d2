// The tool table: one row per DrawMode saying what the tool does at each stage of a stroke. The
// stroke loop and the size and bucket controls read the row of the current tool and name no tool
// themselves, so a tool's whole behaviour is in view here.
#include <cassert>
#include <cstddef>
#include <iterator>

#include "board/ColoringBookManager.h"

namespace quillory {

const ColoringBookManager::ToolRow& ColoringBookManager::Tool(DrawMode mode) {
    using B = ColoringBookManager;
    // The outline picture decides a page's regions; a blank sheet has only the canvas to go by.
    static constexpr BucketFill kSolidFill{&B::FloodFillMaskOnlyWithThreshold, &B::FloodFillWithTreshold};
    static constexpr BucketFill kPatternFill{&B::FloodFillPatternMaskOnlyWithThreshold,
                                             &B::FloodFillPatternWithTreshold};
    static constexpr ToolRow kRows[] = {
        {.mode = DrawMode::Pencil,
         .fill = kSolidFill,
         .dab = &B::DrawCircle,
         .line = &B::DrawLine,
         .history = StrokeHistory::Snapshot},
        {.mode = DrawMode::Marker,
         .dab = &B::DrawAdditiveCircle,
         .line = &B::DrawAdditiveLine,
         .history = StrokeHistory::Snapshot},
        // Each spray stamp draws its own flip and angle; the size change re-cuts the shape at once.
        {.mode = DrawMode::Spray,
         .pressStamp = &B::DrawSprayBrush,
         .spacedStamp = &B::DrawSprayBrush,
         .history = StrokeHistory::Snapshot,
         .resize = &B::ReadSprayModeTexture},
        // One sticker per stroke, where it began.
        {.mode = DrawMode::Sticker,
         .pressStamp = &B::DrawSticker,
         .history = StrokeHistory::Snapshot,
         .resize = &B::OnStickerButtonClicked},
        // With the bucket on the pattern only fills; the pencil still joins its moves with a line.
        {.mode = DrawMode::Pattern,
         .fill = kPatternFill,
         .dab = &B::DrawPatternCircle,
         .line = &B::DrawLineWithPattern,
         .lineWithBucket = BucketLine::Skipped,
         .history = StrokeHistory::Snapshot},
        {.mode = DrawMode::Magic,
         .dab = &B::DrawMagicCircle,
         .line = &B::DrawMagicLine,
         .history = StrokeHistory::Snapshot},
    };
    static_assert(
        [] {
            for (size_t i = 0; i < std::size(kRows); ++i) {
                if (static_cast<size_t>(kRows[i].mode) != i) {
                    return false;
                }
            }
            return true;
        }(),
        "the rows follow DrawMode's order, so a mode is its row's index");
    assert(static_cast<size_t>(mode) < std::size(kRows));
    return kRows[static_cast<size_t>(mode)];
}

} // namespace quillory
