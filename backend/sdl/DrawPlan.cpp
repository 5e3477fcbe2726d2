#include "backend/sdl/DrawPlan.h"

#include <algorithm>
#include <cmath>

#include "backend/sdl/RectangleQuad.h"

namespace quillory {

namespace {

// A placed picture larger than this many frames is not kept: SDL copies it through the clip.
constexpr double kMostFramesPlaced = 4.0;

bool Whole(float value) {
    return std::floor(value) == value && std::abs(value) < 65536.0f;
}

// Whole pixels whose centres lie inside the item's clip rectangle, top row first; the frame
// when it is not clipped.
RectInt ClipOf(const DrawItem& item, int width, int height) {
    if (!item.clipped) {
        return {0, 0, width, height};
    }
    const int left = std::max(0, static_cast<int>(std::lround(item.clip.x)));
    const int right = std::min(width, static_cast<int>(std::lround(item.clip.x + item.clip.width)));
    const int bottom = std::max(0, static_cast<int>(std::lround(item.clip.y)));
    const int top = std::min(height, static_cast<int>(std::lround(item.clip.y + item.clip.height)));
    return {left, height - top, std::max(0, right - left), std::max(0, top - bottom)};
}

// A mirrored copy of an RGBA texture to a rectangle on whole pixels is kept placed; other
// mirrored copies go through SDL, which scales into a picture of their own first.
DrawWay MirroredCopyWay(const DrawItem& item, const RectangleQuad& quad, int width, int height) {
    const bool rgba = item.texture->Format() == PixelFormat::Rgba8;
    const bool onPixels =
        Whole(quad.screen.x) && Whole(quad.screen.y) && Whole(quad.screen.width) && Whole(quad.screen.height);
    const double area = static_cast<double>(quad.screen.width) * static_cast<double>(quad.screen.height);
    const bool small = area <= kMostFramesPlaced * static_cast<double>(width) * static_cast<double>(height);
    return rgba && onPixels && small ? DrawWay::Placed : DrawWay::Clipped;
}

void PlanTexturedRectangle(const DrawItem& item, const RectangleQuad& quad, int width, int height,
                           ItemPlan& plan) {
    const std::optional<TexelSpan> columns =
        TexelSpanOf(quad.uvBottomLeft.x, quad.uvTopRight.x, item.texture->Width());
    const std::optional<TexelSpan> rows =
        TexelSpanOf(quad.uvBottomLeft.y, quad.uvTopRight.y, item.texture->Height());
    if (!columns || !rows) {
        plan.way = DrawWay::Whole; // drawn as triangles
        return;
    }
    // Texture row 0 is the picture's bottom row but SDL's top one: an upright picture is mirrored.
    const bool mirrorColumns = columns->reversed;
    const bool mirrorRows = !rows->reversed;
    if (!mirrorColumns && !mirrorRows) {
        // SDL's plain copy: a same-size blit is exact under a clip, a scaled one may shift.
        const bool sameSize = Whole(quad.screen.width) && Whole(quad.screen.height) &&
                              static_cast<int>(quad.screen.width) == columns->count &&
                              static_cast<int>(quad.screen.height) == rows->count && Whole(quad.screen.x) &&
                              Whole(quad.screen.y);
        plan.way = sameSize ? DrawWay::Clipped : DrawWay::Whole;
        return;
    }
    plan.way = MirroredCopyWay(item, quad, width, height);
    if (plan.way != DrawWay::Placed) {
        return;
    }
    plan.x = static_cast<int>(quad.screen.x);
    plan.y = height - static_cast<int>(quad.screen.y + quad.screen.height);
    const Mirror mirror = mirrorColumns && mirrorRows ? Mirror::Both
                          : mirrorRows                ? Mirror::Rows
                                                      : Mirror::Columns;
    plan.placement = {item.texture,
                      {columns->first, rows->first, columns->count, rows->count},
                      static_cast<int>(quad.screen.width),
                      static_cast<int>(quad.screen.height),
                      mirror,
                      item.texture->Filter()};
}

} // namespace

std::optional<TexelSpan> TexelSpanOf(float from, float to, int size) {
    constexpr float kTolerance = 1.0f / 1024.0f; // in texels
    const float low = std::min(from, to) * static_cast<float>(size);
    const float high = std::max(from, to) * static_cast<float>(size);
    const float first = std::round(low);
    const float end = std::round(high);
    if (std::abs(low - first) > kTolerance || std::abs(high - end) > kTolerance || first < 0.0f ||
        end > static_cast<float>(size) || end <= first) {
        return std::nullopt;
    }
    return TexelSpan{static_cast<int>(first), static_cast<int>(end - first), to < from};
}

ItemPlan PlanItem(const DrawItem& item, int width, int height, SDL_Texture* texture) {
    ItemPlan plan;
    if (item.vertices.empty() || item.indices.size() < 3 || (item.texture != nullptr && texture == nullptr)) {
        return plan;
    }
    plan.clip = ClipOf(item, width, height);
    if (plan.clip.width <= 0 || plan.clip.height <= 0) {
        return plan; // an empty clip hides the item
    }
    plan.texture = texture;
    const auto [low, high] = std::minmax_element(
        item.vertices.begin(), item.vertices.end(),
        [](const DrawVertex& a, const DrawVertex& b) { return a.position.y < b.position.y; });
    const float fheight = static_cast<float>(height);
    const int top = static_cast<int>(std::floor(std::clamp(fheight - high->position.y, -1.0f, fheight))) - 1;
    const int bottom = static_cast<int>(std::ceil(std::clamp(fheight - low->position.y, -1.0f, fheight))) + 1;
    plan.top = std::max(top, plan.clip.y);
    plan.bottom = std::min(bottom, plan.clip.y + plan.clip.height);
    const std::optional<RectangleQuad> quad = FindRectangleQuad(item);
    if (!quad) {
        plan.way = DrawWay::Whole;
    } else if (item.texture == nullptr) {
        plan.way = DrawWay::Clipped;
    } else {
        PlanTexturedRectangle(item, *quad, width, height, plan);
    }
    if (plan.bottom <= plan.top) {
        plan.way = DrawWay::Nothing;
    }
    return plan;
}

} // namespace quillory
