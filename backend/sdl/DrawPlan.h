// How the frame drawer draws one item, decided once per frame: which rows of the frame it may
// touch, and whether SDL's result for it inside a band of rows is the same as for the whole frame.
// Only then can a frame whose pictures changed in a few rows be drawn again in those rows alone.
#pragma once

#include <optional>

#include "backend/sdl/PlacedPicture.h"
#include "engine/DrawList.h"

namespace quillory {

enum class DrawWay {
    Nothing, // nothing to draw
    Placed,  // a mirrored copy of a picture kept as placed (PlacedPicture), blitted
    Clipped, // through SDL's renderer, which gives the same pixels under any clip rectangle
    Whole,   // through SDL's renderer, whose pixels may move with the clip: only whole frames
};

struct ItemPlan {
    DrawWay way = DrawWay::Nothing;
    int top = 0; // the frame's rows [top, bottom) the item may touch, top row first
    int bottom = 0;
    RectInt clip{}; // the pixels it may touch, top row first
    // Placed: where the picture's top-left corner goes, and which picture.
    int x = 0;
    int y = 0;
    Placement placement;
    SDL_Texture* texture = nullptr;
};

// The whole texels between two texture coordinates; reversed when the second is the smaller.
struct TexelSpan {
    int first = 0;
    int count = 0;
    bool reversed = false;
};

// Nothing when the span is empty, leaves the texture or does not fall on texel edges.
std::optional<TexelSpan> TexelSpanOf(float from, float to, int size);

// The plan of an item on a frame of width x height; `texture` its SDL texture, if it has one.
ItemPlan PlanItem(const DrawItem& item, int width, int height, SDL_Texture* texture);

} // namespace quillory
