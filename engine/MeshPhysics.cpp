/*
 * Finds the nearest mesh triangle a ray meets, and the first 2D box that contains a point, by
 * going through all live objects at each query. A ray cast moves the corners of each candidate
 * triangle into world space, tests them with IntersectTriangle and keeps the closest hit, whose
 * weights then give the texture coordinate. Nothing is cached between queries, so moved or
 * deactivated objects count from the next call on.
 */
#include "engine/MeshPhysics.h"

#include <cmath>

namespace quillory {

namespace {

// Lets a ray through a shared edge or a corner count for the triangle instead of slipping
// between two triangles by rounding.
constexpr double kEdgeTolerance = 1e-9;

// The triangle test runs in double because float steps near 1 are about 1e-7, far coarser than the
// edge tolerance.
struct Vec3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

Vec3d ToDouble(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3d Sub(Vec3d a, Vec3d b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3d CrossD(Vec3d a, Vec3d b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double DotD(Vec3d a, Vec3d b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Scales about the object's origin, axis by axis, without rotation: origin 2, scale 3 and local
// 0.5 give 3.5.
Vec3 ToWorld(Vec3 origin, Vec3 scale, Vec3 local) {
    return {origin.x + local.x * scale.x, origin.y + local.y * scale.y, origin.z + local.z * scale.z};
}

// Layer n is bit n of the mask: mask 4 admits layer 2 alone. The range is checked first because
// shifting by a negative count or by 32 or more is undefined.
bool OnLayers(const SceneObject& object, int layerMask) {
    const int layer = object.Layer();
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) >> layer & 1u) != 0;
}

// Gives (0, 0) when a corner has no uv. Negative indices are not checked here; the caller must
// have refused them. Weights 0.25 for b and 0.25 for c leave 0.5 for a.
Vec2 Interpolate(const Mesh& mesh, int a, int b, int c, const TriangleHit& at) {
    const auto count = static_cast<int>(mesh.uv.size());
    if (a >= count || b >= count || c >= count) {
        return {};
    }
    const Vec2 ua = mesh.uv[static_cast<size_t>(a)];
    const Vec2 ub = mesh.uv[static_cast<size_t>(b)];
    const Vec2 uc = mesh.uv[static_cast<size_t>(c)];
    const double wa = 1.0 - at.weightB - at.weightC;
    return {static_cast<float>(wa * ua.x + at.weightB * ub.x + at.weightC * uc.x),
            static_cast<float>(wa * ua.y + at.weightB * ub.y + at.weightC * uc.y)};
}

} // namespace

// Solves origin + t * direction = a + u * edge1 + v * edge2. With origin (0.25, 0.25, 0),
// direction (0, 0, 2) and corners (0, 0, 5), (1, 0, 5), (0, 1, 5), u and v are 0.25, t is 2.5 and
// the distance is 5, so the direction need not have length 1.
std::optional<TriangleHit> IntersectTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3d origin = ToDouble(ray.origin);
    const Vec3d direction = ToDouble(ray.direction);
    const Vec3d edge1 = Sub(ToDouble(b), ToDouble(a));
    const Vec3d edge2 = Sub(ToDouble(c), ToDouble(a));
    const Vec3d p = CrossD(direction, edge2);
    const double determinant = DotD(edge1, p);
    if (std::abs(determinant) < 1e-15) {
        return std::nullopt; // the ray runs along the triangle's plane
    }
    const double inverse = 1.0 / determinant;
    const Vec3d toOrigin = Sub(origin, ToDouble(a));
    const double u = DotD(toOrigin, p) * inverse;
    if (u < -kEdgeTolerance || u > 1.0 + kEdgeTolerance) {
        return std::nullopt;
    }
    const Vec3d q = CrossD(toOrigin, edge1);
    const double v = DotD(direction, q) * inverse;
    if (v < -kEdgeTolerance || u + v > 1.0 + kEdgeTolerance) {
        return std::nullopt;
    }
    const double t = DotD(edge2, q) * inverse;
    if (t < 0.0) {
        return std::nullopt;
    }
    const double length = std::sqrt(DotD(direction, direction));
    return TriangleHit{t, t * length, u, v};
}

bool MeshPhysics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    double nearest = maxDistance;
    for (EngineObject* object : world_.LiveObjects()) {
        auto* collider = object->Get<MeshCollider>();
        if (collider == nullptr || collider->sharedMesh == nullptr || !object->ActiveInHierarchy() ||
            !OnLayers(*object, layerMask)) {
            continue;
        }
        const Mesh& mesh = *collider->sharedMesh;
        const Vec3 origin = WorldPosition(*object);
        const Vec3 scale = object->GetTransform().localScale;
        const auto vertexCount = static_cast<int>(mesh.vertices.size());
        // Indices left over after the last full triple are ignored: with 7 of them, t takes 0 and
        // 3.
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const int a = mesh.triangles[t];
            const int b = mesh.triangles[t + 1];
            const int c = mesh.triangles[t + 2];
            if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
                continue;
            }
            const auto at =
                IntersectTriangle(ray, ToWorld(origin, scale, mesh.vertices[static_cast<size_t>(a)]),
                                  ToWorld(origin, scale, mesh.vertices[static_cast<size_t>(b)]),
                                  ToWorld(origin, scale, mesh.vertices[static_cast<size_t>(c)]));
            // A hit at exactly maxDistance still counts, but once something is found an equal
            // distance does not replace it, so the earlier triangle wins a tie.
            if (!at || at->distance > nearest || (found && at->distance == nearest)) {
                continue;
            }
            found = true;
            nearest = at->distance;
            hit.collider = collider;
            hit.distance = static_cast<float>(at->distance);
            // Uses along, not distance, since the direction vector may have any nonzero length.
            hit.point = ray.origin + ray.direction * static_cast<float>(at->along);
            hit.textureCoord = Interpolate(mesh, a, b, c, *at);
        }
    }
    return found;
}

BoxCollider2D* MeshPhysics::OverlapPoint2D(Vec2 worldPoint) {
    for (EngineObject* object : world_.LiveObjects()) {
        auto* box = object->Get<BoxCollider2D>();
        if (box == nullptr || !object->ActiveInHierarchy()) {
            continue;
        }
        const Vec3 centre = WorldPosition(*object);
        // The box reaches half its size to either side, edges included: width 2 at x = 5 covers 4
        // to 6. Of overlapping boxes, the first in object order is returned.
        if (std::abs(worldPoint.x - centre.x) <= box->size.x * 0.5f &&
            std::abs(worldPoint.y - centre.y) <= box->size.y * 0.5f) {
            return box;
        }
    }
    return nullptr;
}

} // namespace quillory
