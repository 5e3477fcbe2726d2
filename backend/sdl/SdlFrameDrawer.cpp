#include "backend/sdl/SdlFrameDrawer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "backend/sdl/FrameReadBack.h"
#include "backend/sdl/RectangleQuad.h"

namespace quillory {

namespace {

Uint8 ColorByte(float channel) {
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color color) {
    return {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
}

// The whole texels between two texture coordinates; reversed when the second is the smaller.
struct TexelSpan {
    int first = 0;
    int count = 0;
    bool reversed = false;
};

// Nothing when the span is empty, leaves the texture or does not fall on texel edges.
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

bool SameRect(const RectF& a, const RectF& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Everything of an item but its texture's content: where it goes, how it is tinted and clipped.
bool SameLook(const DrawItem& a, const DrawItem& b) {
    const auto sameVertex = [](const DrawVertex& p, const DrawVertex& q) {
        return p.position == q.position && p.uv == q.uv;
    };
    return a.indices == b.indices && a.tint == b.tint && a.clipped == b.clipped &&
           (!a.clipped || SameRect(a.clip, b.clip)) && a.vertices.size() == b.vertices.size() &&
           std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), sameVertex);
}

} // namespace

SdlFrameDrawer::SdlFrameDrawer(SDL_Renderer* renderer, int width, int height, FrameTarget target)
    : renderer_(renderer), width_(width), height_(height), target_(target), textures_(renderer) {
    if (target_ == FrameTarget::WindowTexture) {
        frameTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlFrameDrawer::~SdlFrameDrawer() {
    if (frameTexture_ != nullptr) {
        SDL_DestroyTexture(frameTexture_);
    }
}

void SdlFrameDrawer::BindFrame() {
    if (frameTexture_ != nullptr) {
        SDL_SetRenderTarget(renderer_, frameTexture_);
    }
}

bool SdlFrameDrawer::SameAsLast(const DrawList& frame) const {
    if (!drawn_ || frame.width != last_.width || frame.height != last_.height ||
        !(frame.background == last_.background) || frame.items.size() != last_.items.size()) {
        return false;
    }
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const quillory::DrawItem& now = frame.items[i];
        const bool sameTexture =
            now.texture == last_.items[i].texture &&
            (now.texture == nullptr || (now.texture->Version() == lastTextures_[i].version &&
                                        now.texture->Filter() == lastTextures_[i].filter));
        if (!sameTexture || !SameLook(now, last_.items[i])) {
            return false;
        }
    }
    return true;
}

void SdlFrameDrawer::Remember(const DrawList& frame) {
    last_ = frame;
    lastTextures_.clear();
    for (const quillory::DrawItem& item : frame.items) {
        lastTextures_.push_back(item.texture != nullptr
                                    ? TextureState{item.texture->Version(), item.texture->Filter()}
                                    : TextureState{});
    }
}

void SdlFrameDrawer::Draw(DrawList& frame) {
    if (!Ready() || SameAsLast(frame)) {
        return;
    }
    Remember(frame); // lets go of the last frame's textures, so the gone ones can be dropped
    textures_.DropExpired();
    BindFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color background = ToSdl(frame.background);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const quillory::DrawItem& item : frame.items) {
        DrawItem(item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawn_ = true;
    presentPending_ = true;
    ++framesRendered_;
}

void SdlFrameDrawer::DrawItem(const quillory::DrawItem& item) {
    if (item.vertices.empty() || item.indices.size() < 3) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (item.texture != nullptr) {
        texture = textures_.Prepare(item.texture);
        if (texture == nullptr) {
            return;
        }
    }
    SetClip(item);
    if (!DrawRectangle(item, texture)) {
        DrawTriangles(item, texture);
    }
}

bool SdlFrameDrawer::DrawRectangle(const quillory::DrawItem& item, SDL_Texture* texture) {
    const std::optional<RectangleQuad> quad = FindRectangleQuad(item);
    if (!quad) {
        return false;
    }
    // Engine positions grow upwards from the bottom edge; SDL's grow downwards from the top.
    const SDL_FRect screen{quad->screen.x,
                           static_cast<float>(height_) - (quad->screen.y + quad->screen.height),
                           quad->screen.width, quad->screen.height};
    const SDL_Color tint = ToSdl(item.tint);
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(renderer_, &screen);
        return true;
    }
    const std::optional<TexelSpan> columns =
        TexelSpanOf(quad->uvBottomLeft.x, quad->uvTopRight.x, item.texture->Width());
    const std::optional<TexelSpan> rows =
        TexelSpanOf(quad->uvBottomLeft.y, quad->uvTopRight.y, item.texture->Height());
    if (!columns || !rows) {
        return false;
    }
    // Texture row 0 is the picture's bottom row but SDL's top one: an upright picture is flipped.
    int flip = SDL_FLIP_NONE;
    flip |= columns->reversed ? SDL_FLIP_HORIZONTAL : 0;
    flip |= rows->reversed ? 0 : SDL_FLIP_VERTICAL;
    const SDL_Rect source{columns->first, rows->first, columns->count, rows->count};
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyExF(renderer_, texture, &source, &screen, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return true;
}

void SdlFrameDrawer::DrawTriangles(const quillory::DrawItem& item, SDL_Texture* texture) {
    const SDL_Color tint = ToSdl(item.tint);
    const float height = static_cast<float>(height_);
    vertices_.clear();
    for (const DrawVertex& vertex : item.vertices) {
        vertices_.push_back(
            {{vertex.position.x, height - vertex.position.y}, tint, {vertex.uv.x, vertex.uv.y}});
    }
    if (texture != nullptr) {
        SDL_SetTextureColorMod(texture, 255, 255, 255); // the vertex colours carry the tint here
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       item.indices.data(), static_cast<int>(item.indices.size()));
}

void SdlFrameDrawer::SetClip(const quillory::DrawItem& item) {
    if (!item.clipped) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels whose centres lie inside the clip rectangle.
    const int left = static_cast<int>(std::lround(item.clip.x));
    const int right = static_cast<int>(std::lround(item.clip.x + item.clip.width));
    const int bottom = static_cast<int>(std::lround(item.clip.y));
    const int top = static_cast<int>(std::lround(item.clip.y + item.clip.height));
    const SDL_Rect clip{left, height_ - top, std::max(0, right - left), std::max(0, top - bottom)};
    if (clip.w == 0 || clip.h == 0) {
        // SDL reads an empty clip rectangle as "no clipping"; one outside the frame hides everything.
        const SDL_Rect nowhere{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &nowhere);
        return;
    }
    SDL_RenderSetClipRect(renderer_, &clip);
}

bool SdlFrameDrawer::ReadFrame(RenderTarget& target) {
    if (!drawn_) {
        return false;
    }
    const int pitch = width_ * 4;
    readBuffer_.resize(static_cast<size_t>(pitch) * static_cast<size_t>(height_));
    BindFrame();
    // In the frame's own format SDL copies rows instead of converting every pixel; the one pass
    // of ReadXrgbFrame then makes them the engine's.
    const int status =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_XRGB8888, readBuffer_.data(), pitch);
    if (status != 0) {
        return false;
    }
    ReadXrgbFrame(readBuffer_.data(), pitch, width_, height_, target);
    return true;
}

void SdlFrameDrawer::Present() {
    if (target_ != FrameTarget::WindowTexture || frameTexture_ == nullptr || !presentPending_) {
        return;
    }
    presentPending_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

} // namespace quillory
