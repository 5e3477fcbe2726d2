#include "engine/DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace quillory {

namespace {

// A button that cannot be pressed shows greyed and half transparent.
constexpr Color kDisabledTint{0.8f, 0.8f, 0.8f, 0.5f};
// A button under the finger: darker and pushed in a little, so a child sees the touch landed.
constexpr Color kPressedTint{0.72f, 0.72f, 0.72f, 1.0f};
constexpr float kPressedScale = 0.9f;

RectF Shrunk(RectF rect, float scale) {
    const Vec2 centre = rect.Center();
    return {centre.x - rect.width * scale * 0.5f, centre.y - rect.height * scale * 0.5f, rect.width * scale,
            rect.height * scale};
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct RendererRef {
    const MeshRenderer* renderer;
    const Mesh* mesh;
};

DrawItem Quad(RectF rect, RectF uv, std::shared_ptr<Texture> texture, Color tint) {
    DrawItem item;
    item.texture = std::move(texture);
    item.tint = tint;
    const float x1 = rect.x + rect.width;
    const float y1 = rect.y + rect.height;
    const float u1 = uv.x + uv.width;
    const float v1 = uv.y + uv.height;
    item.vertices = {{{rect.x, rect.y}, {uv.x, uv.y}},
                     {{rect.x, y1}, {uv.x, v1}},
                     {{x1, y1}, {u1, v1}},
                     {{x1, rect.y}, {u1, uv.y}}};
    item.indices = {0, 1, 2, 0, 2, 3};
    return item;
}

bool Overlaps(RectF rect, RectF clip) {
    const RectF common = UiSystem::Intersect(rect, clip);
    return common.width > 0.0f && common.height > 0.0f;
}

// The sprite's rectangle in texture coordinates, v = 0 at the texture's bottom row.
RectF SpriteUv(const Sprite& sprite) {
    const float w = static_cast<float>(std::max(1, sprite.texture->Width()));
    const float h = static_cast<float>(std::max(1, sprite.texture->Height()));
    return {sprite.rect.x / w, sprite.rect.y / h, sprite.rect.width / w, sprite.rect.height / h};
}

// One axis of an upright textured quad: the screen positions of its two sides and the texture
// coordinate at each.
struct QuadAxis {
    float low;
    float high;
    float uvAtLow;
    float uvAtHigh;
};

// Cuts the axis down to the texels that show between `from` and `to` (screen pixels), widened to
// whole texels, so a zoomed-in canvas is drawn as the source rectangle that shows, not as the whole
// texture scaled up and clipped. An axis that lies inside the view is left exactly as it was.
QuadAxis CropAxis(QuadAxis axis, float from, float to, int texels) {
    if (!(axis.low < from) && !(axis.high > to)) {
        return axis;
    }
    const double size = static_cast<double>(texels);
    const double span = static_cast<double>(axis.high) - axis.low;
    const double uvSpan = static_cast<double>(axis.uvAtHigh) - axis.uvAtLow;
    if (span <= 0.0 || uvSpan == 0.0 || texels <= 0) {
        return axis;
    }
    const auto texelAt = [&](double screen) {
        return (axis.uvAtLow + (screen - axis.low) / span * uvSpan) * size;
    };
    const double a = texelAt(std::max(axis.low, from));
    const double b = texelAt(std::min(axis.high, to));
    const double first = std::clamp(std::floor(std::min(a, b)), 0.0, size);
    const double end = std::clamp(std::ceil(std::max(a, b)), 0.0, size);
    const auto screenAt = [&](double texel) {
        return axis.low + (texel / size - axis.uvAtLow) / uvSpan * span;
    };
    const double lowTexel = uvSpan > 0.0 ? first : end;
    const double highTexel = uvSpan > 0.0 ? end : first;
    return {static_cast<float>(screenAt(lowTexel)), static_cast<float>(screenAt(highTexel)),
            static_cast<float>(lowTexel / size), static_cast<float>(highTexel / size)};
}

// An upright quad (four corners, texture coordinates that follow the axes) reaching past `view`
// is cut to it, and true returned; any other mesh is drawn as it is.
bool CropToView(std::vector<DrawVertex>& vertices, RectF view, const Texture& texture) {
    if (vertices.size() != 4) {
        return false;
    }
    const auto [lowX, highX] = std::minmax(
        {vertices[0].position.x, vertices[1].position.x, vertices[2].position.x, vertices[3].position.x});
    const auto [lowY, highY] = std::minmax(
        {vertices[0].position.y, vertices[1].position.y, vertices[2].position.y, vertices[3].position.y});
    std::optional<float> uAt[2];
    std::optional<float> vAt[2];
    for (const DrawVertex& vertex : vertices) {
        const bool left = vertex.position.x == lowX;
        const bool bottom = vertex.position.y == lowY;
        if ((!left && vertex.position.x != highX) || (!bottom && vertex.position.y != highY) ||
            (uAt[left ? 0 : 1] && *uAt[left ? 0 : 1] != vertex.uv.x) ||
            (vAt[bottom ? 0 : 1] && *vAt[bottom ? 0 : 1] != vertex.uv.y)) {
            return false; // not an upright quad whose texture follows the axes
        }
        uAt[left ? 0 : 1] = vertex.uv.x;
        vAt[bottom ? 0 : 1] = vertex.uv.y;
    }
    if (!uAt[0] || !uAt[1] || !vAt[0] || !vAt[1]) {
        return false;
    }
    const QuadAxis x =
        CropAxis({lowX, highX, *uAt[0], *uAt[1]}, view.x, view.x + view.width, texture.Width());
    const QuadAxis y =
        CropAxis({lowY, highY, *vAt[0], *vAt[1]}, view.y, view.y + view.height, texture.Height());
    if (x.low == lowX && x.high == highX && y.low == lowY && y.high == highY) {
        return false; // inside the view already
    }
    for (DrawVertex& vertex : vertices) {
        const bool left = vertex.position.x == lowX;
        const bool bottom = vertex.position.y == lowY;
        vertex = {{left ? x.low : x.high, bottom ? y.low : y.high},
                  {left ? x.uvAtLow : x.uvAtHigh, bottom ? y.uvAtLow : y.uvAtHigh}};
    }
    return true;
}

} // namespace

Camera* DrawListBuilder::MainCamera(std::span<EngineObject* const> objects) {
    Camera* first = nullptr;
    for (EngineObject* object : objects) {
        auto* camera = object->Get<Camera>();
        if (camera == nullptr || !object->ActiveInHierarchy()) {
            continue;
        }
        if (camera->isMain) {
            return camera;
        }
        first = first != nullptr ? first : camera;
    }
    return first;
}

RectF DrawListBuilder::FitSprite(RectF rect, const Sprite& sprite, bool preserveAspect) {
    if (!preserveAspect || sprite.rect.width <= 0.0f || sprite.rect.height <= 0.0f || rect.height == 0.0f) {
        return rect;
    }
    const float spriteAspect = sprite.rect.width / sprite.rect.height;
    if (rect.width / rect.height > spriteAspect) {
        const float width = rect.height * spriteAspect;
        return {rect.x + (rect.width - width) * 0.5f, rect.y, width, rect.height};
    }
    const float height = rect.width / spriteAspect;
    return {rect.x, rect.y + (rect.height - height) * 0.5f, rect.width, height};
}

void DrawListBuilder::Build(int width, int height, DrawList& list) const {
    const std::vector<EngineObject*> objects = world_.LiveObjects();
    list.width = width;
    list.height = height;
    list.items.clear();
    list.background = DrawList{}.background;
    if (const Camera* camera = MainCamera(objects)) {
        list.background = camera->backgroundColor;
        AddRenderers(objects, *camera, list);
    }
    AddImages(objects, list);
}

void DrawListBuilder::AddRenderers(std::span<EngineObject* const> objects, const Camera& camera,
                                   DrawList& list) const {
    std::vector<RendererRef> renderers;
    for (EngineObject* object : objects) {
        const auto* renderer = object->Get<MeshRenderer>();
        const auto* holder = object->Get<MeshHolder>();
        if (renderer != nullptr && renderer->material != nullptr && holder != nullptr &&
            holder->mesh != nullptr && object->ActiveInHierarchy()) {
            renderers.push_back({renderer, holder->mesh.get()});
        }
    }
    std::stable_sort(renderers.begin(), renderers.end(), [](const RendererRef& a, const RendererRef& b) {
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });
    for (const RendererRef& ref : renderers) {
        const Vec3 origin = WorldPosition(ref.renderer->Owner());
        const Vec3 scale = ref.renderer->Owner().GetTransform().localScale;
        std::vector<DrawVertex> vertices;
        vertices.reserve(ref.mesh->vertices.size());
        for (size_t i = 0; i < ref.mesh->vertices.size(); ++i) {
            const Vec3 v = ref.mesh->vertices[i];
            const Vec3 screen = camera.WorldToScreenPoint(
                {origin.x + v.x * scale.x, origin.y + v.y * scale.y, origin.z + v.z * scale.z});
            vertices.push_back({{screen.x, screen.y}, i < ref.mesh->uv.size() ? ref.mesh->uv[i] : Vec2{}});
        }
        // A camera with a viewport of its own shows its view there and nowhere else.
        const bool clipped = camera.viewport.width > 0.0f && camera.viewport.height > 0.0f;
        for (const auto& [name, texture] : ref.renderer->material->Inputs()) {
            if (texture != nullptr) {
                std::vector<DrawVertex> shown = vertices;
                // A quad cut to whole texels may reach a little past the view: clip it there.
                const bool cut = CropToView(shown, camera.Viewport(), *texture);
                list.items.push_back({texture, std::move(shown), ref.mesh->triangles, kWhite, clipped || cut,
                                      camera.Viewport()});
            }
        }
    }
}

void DrawListBuilder::AddImages(std::span<EngineObject* const> objects, DrawList& list) const {
    for (EngineObject* object : objects) {
        const auto* image = object->Get<UiImage>();
        if (image == nullptr || object->Get<UiRect>() == nullptr || !object->ActiveInHierarchy()) {
            continue;
        }
        Color tint = image->color;
        RectF rect = ui_.ScreenRect(*object);
        if (const auto* button = object->Get<UiButton>(); button != nullptr && !button->interactable) {
            tint = Multiply(tint, kDisabledTint);
        } else if (button != nullptr && button->held) {
            tint = Multiply(tint, kPressedTint);
            rect = Shrunk(rect, kPressedScale);
        }
        const std::optional<RectF> clip = ui_.ClipRect(*object);
        const Sprite* sprite = image->sprite.get();
        const bool flat = sprite == nullptr || sprite->texture == nullptr;
        const RectF shown = flat ? rect : FitSprite(rect, *sprite, image->preserveAspect);
        if (clip && !Overlaps(shown, *clip)) {
            continue; // scrolled wholly out of its clipping view
        }
        const RectF screen{0.0f, 0.0f, static_cast<float>(list.width), static_cast<float>(list.height)};
        if (!Overlaps(shown, screen)) {
            continue; // off the screen, e.g. a carousel's far tiles: drawing it would change nothing
        }
        DrawItem item = flat ? Quad(shown, {0.0f, 0.0f, 1.0f, 1.0f}, nullptr, tint)
                             : Quad(shown, SpriteUv(*sprite), sprite->texture, tint);
        if (clip) {
            item.clipped = true;
            item.clip = *clip;
        }
        list.items.push_back(std::move(item));
    }
}

} // namespace quillory
