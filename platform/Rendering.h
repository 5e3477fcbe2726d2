// What the world part of a frame is made of: meshes, materials with named texture inputs, mesh
// renderers drawn by sorting order, and cameras. The material draws its texture inputs in the
// order they were declared, each alpha-blended over the previous one ("_MainTex" first).
#pragma once

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Graphics.h"
#include "Math.h"
#include "SceneGraph.h"

namespace quillory {

// World position of an object: parents' positions and scales applied, no rotation.
inline Vec3 WorldPosition(const SceneObject& object) {
    Vec3 position = object.GetTransform().localPosition;
    for (SceneObject* parent = object.Parent(); parent != nullptr; parent = parent->Parent()) {
        const Transform& t = parent->GetTransform();
        position = {t.localPosition.x + position.x * t.localScale.x,
                    t.localPosition.y + position.y * t.localScale.y,
                    t.localPosition.z + position.z * t.localScale.z};
    }
    return position;
}

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uv;
    std::vector<int> triangles; // three vertex indices per triangle
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;

    void Clear() { *this = Mesh{}; }

    // One normal per vertex: the normalised sum of the faces that use it.
    void RecalculateNormals() {
        normals.assign(vertices.size(), Vec3{});
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const auto a = static_cast<size_t>(triangles[t]);
            const auto b = static_cast<size_t>(triangles[t + 1]);
            const auto c = static_cast<size_t>(triangles[t + 2]);
            const Vec3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] = normals[a] + n;
            normals[b] = normals[b] + n;
            normals[c] = normals[c] + n;
        }
        for (Vec3& n : normals) {
            const float length = n.Length();
            if (length > 0.0f) {
                n = n * (1.0f / length);
            }
        }
    }
};

// Holds the mesh that the object's renderer draws.
class MeshHolder : public Component {
public:
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
};

// Makes the object's mesh hit by ray casts (Physics::Raycast).
class MeshCollider : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
};

class Material {
public:
    // The inputs this material's look has, in drawing order.
    explicit Material(std::vector<std::string> inputNames) {
        for (auto& name : inputNames) {
            inputs_.emplace_back(std::move(name), nullptr);
        }
    }

    bool HasInput(std::string_view name) const { return Find(name) != nullptr; }
    // Setting an input the material does not have changes nothing.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        if (auto* slot = Find(name)) {
            slot->second = std::move(texture);
        }
    }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        const auto* slot = Find(name);
        return slot ? slot->second : nullptr;
    }
    const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& Inputs() const { return inputs_; }

private:
    std::pair<std::string, std::shared_ptr<Texture>>* Find(std::string_view name) {
        auto it = std::find_if(inputs_.begin(), inputs_.end(),
                               [&](const auto& slot) { return slot.first == name; });
        return it == inputs_.end() ? nullptr : &*it;
    }
    const std::pair<std::string, std::shared_ptr<Texture>>* Find(std::string_view name) const {
        return const_cast<Material*>(this)->Find(name);
    }
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> inputs_;
};

struct Bounds {
    Vec3 center{};
    Vec3 extents{}; // half the size on each axis
};

// Draws the object's MeshHolder mesh with a material; lower sorting orders are drawn first.
class MeshRenderer : public Component {
public:
    std::shared_ptr<Material> material;
    int sortingOrder = 0;

    // World-space box around the mesh.
    Bounds WorldBounds() const {
        const auto* holder = Owner().Get<MeshHolder>();
        if (holder == nullptr || holder->mesh == nullptr || holder->mesh->vertices.empty()) {
            return {WorldPosition(Owner()), {}};
        }
        const Vec3 origin = WorldPosition(Owner());
        const Vec3 scale = Owner().GetTransform().localScale;
        Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
        Vec3 hi = lo * -1.0f;
        for (const Vec3& v : holder->mesh->vertices) {
            const Vec3 w{origin.x + v.x * scale.x, origin.y + v.y * scale.y, origin.z + v.z * scale.z};
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

struct Ray {
    Vec3 origin{};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

// An orthographic camera looking along +z from its object's position. The view is
// 2 * orthographicSize world units high and as wide as the screen's aspect ratio makes it.
class Camera : public Component {
public:
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    float nearClipPlane = 0.3f;
    float orthographicSize = 5.0f;
    bool isMain = false;

    // The drawable size in pixels; the engine keeps these equal to the screen's size.
    int pixelWidth = 1280;
    int pixelHeight = 720;
    // Where on the screen the camera shows its view, in pixels (origin bottom-left); an empty
    // rectangle means the whole drawable. The view takes the viewport's aspect ratio, and what the
    // camera sees is drawn inside the viewport only.
    RectF viewport{};

    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }
    RectF Viewport() const {
        if (viewport.width > 0.0f && viewport.height > 0.0f) {
            return viewport;
        }
        return {0.0f, 0.0f, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
    }

    // Screen point (pixels, origin bottom-left) and a depth in world units in front of the camera.
    // Worked in double precision: with one world unit per pixel (orthographicSize = half the pixel
    // height, the camera over the screen's centre) every pixel position maps to itself exactly.
    Vec3 ScreenToWorldPoint(Vec3 screen) const {
        const Vec3 eye = WorldPosition(Owner());
        const RectF view = Viewport();
        const double h = orthographicSize;
        const double w = h * view.width / std::max(1.0f, view.height);
        const double sx = 2.0 * w / std::max(1.0f, view.width);
        const double sy = 2.0 * h / std::max(1.0f, view.height);
        return {static_cast<float>(eye.x - w + (screen.x - view.x) * sx),
                static_cast<float>(eye.y - h + (screen.y - view.y) * sy), eye.z + screen.z};
    }
    // World point to screen pixels (origin bottom-left); z is the depth in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const {
        const Vec3 eye = WorldPosition(Owner());
        const RectF view = Viewport();
        const double h = orthographicSize;
        const double w = h * view.width / std::max(1.0f, view.height);
        return {
            static_cast<float>(view.x + (world.x - (eye.x - w)) * std::max(1.0f, view.width) / (2.0 * w)),
            static_cast<float>(view.y + (world.y - (eye.y - h)) * std::max(1.0f, view.height) / (2.0 * h)),
            world.z - eye.z};
    }
    Ray ScreenPointToRay(Vec2 screen) const {
        return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), {0, 0, 1}};
    }
};

} // namespace quillory
