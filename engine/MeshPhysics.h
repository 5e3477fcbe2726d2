// Ray casts against the triangles of active mesh colliders, in world space (the object's world
// position plus its local scale applied to the mesh), and point queries against 2D boxes.
#pragma once

#include <optional>

#include "engine/SceneWorld.h"
#include "platform/Physics.h"

namespace quillory {

// Where a ray meets one triangle: distance along the ray in world units and the barycentric
// weights of the second and third corners.
struct TriangleHit {
    double along = 0.0;    // in units of the ray's direction vector
    double distance = 0.0; // along times the direction's length
    double weightB = 0.0;
    double weightC = 0.0;
};

// Moller-Trumbore, both faces; nothing when the ray misses or the triangle lies behind it.
std::optional<TriangleHit> IntersectTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c);

class MeshPhysics : public Physics {
public:
    explicit MeshPhysics(const SceneWorld& world) : world_(world) {}

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) override;
    BoxCollider2D* OverlapPoint2D(Vec2 worldPoint) override;

private:
    const SceneWorld& world_;
};

} // namespace quillory
