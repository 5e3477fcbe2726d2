// Ray casts against mesh colliders, reporting the texture coordinate of the hit, and a point
// query against 2D colliders.
#pragma once

#include <limits>

#include "Math.h"
#include "Rendering.h"

namespace quillory {

struct RaycastHit {
    MeshCollider* collider = nullptr;
    Vec3 point{};
    float distance = 0.0f;
    Vec2 textureCoord{}; // interpolated from the mesh's uv at the hit
};

// A rectangle that the 2D point query finds; size in world units, centred on its object.
class BoxCollider2D : public Component {
public:
    Vec2 size{1.0f, 1.0f};
};

inline constexpr int kAllLayers = ~0;
inline constexpr int kDefaultRaycastLayers = ~(1 << 2); // layer 2 is left out of default casts

class Physics {
public:
    virtual ~Physics() = default;

    // The nearest hit of the ray on active mesh colliders whose object's layer bit is in layerMask.
    virtual bool Raycast(const Ray& ray, RaycastHit& hit,
                         float maxDistance = std::numeric_limits<float>::infinity(),
                         int layerMask = kDefaultRaycastLayers) = 0;
    // The first active 2D collider containing the world point (x, y), or nullptr.
    virtual BoxCollider2D* OverlapPoint2D(Vec2 worldPoint) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    Physics() = default;
    Physics(const Physics&) = default;
    Physics& operator=(const Physics&) = default;
    Physics(Physics&&) = default;
    Physics& operator=(Physics&&) = default;
};

} // namespace quillory
