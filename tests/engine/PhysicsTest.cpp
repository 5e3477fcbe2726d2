// Ray casts on a quad that covers the camera's view, as the painting board builds it, and the
// 2D point query.
#include <gtest/gtest.h>
#include <memory>

#include "tests/engine/EngineTestKit.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace enginetest;

// Sends rays through screen points at quads whose corners come from the same camera, so the
// expected texture coordinate is the screen position divided by the view size. The fixture loads a
// scene with one camera; AddViewQuad places a collider at a given depth, and Cast turns a screen
// point into a ray and hands it to the physics service. The later tests leave the camera aside and
// query physics directly with world positions, for a moved and scaled mesh and for a 2D box.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine({kWidth, kHeight, 1}) {
        // The callback stores the camera in the fixture and runs inside LoadSceneNow, so the
        // pointer is set before a test body starts.
        engine.RegisterScene("scene", [this](SceneControl& scenes, const Services&) {
            camera = &scenes.CreateObject("camera").Add<Camera>();
            camera->isMain = true;
        });
        engine.LoadSceneNow("scene");
    }

    // A quad covering the whole view at `depth` in front of the camera, uv (0,0) bottom left.
    MeshCollider& AddViewQuad(const std::string& name, float depth, int layer = 0) {
        auto mesh = std::make_shared<Mesh>();
        // Depth is measured from the camera, not from the near plane, so a quad must lie deeper
        // than the near plane to be in front of the ray's start.
        const auto corner = [&](float x, float y) { return camera->ScreenToWorldPoint({x, y, depth}); };
        // Bottom left, top left, top right, bottom right; the uv list below must keep the same
        // order.
        mesh->vertices = {corner(0, 0), corner(0, kHeight), corner(kWidth, kHeight), corner(kWidth, 0)};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Both triangles share the diagonal from bottom left to top right: the first covers the
        // upper left half, the second the lower right.
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        SceneObject& object = engine.GetServices().scenes->CreateObject(name);
        object.SetLayer(layer);
        auto& collider = object.Add<MeshCollider>();
        collider.sharedMesh = mesh;
        return collider;
    }
    // By default only layer 0 is hit, as mask 1 has just bit 0 set, and the distance is
    // practically unlimited.
    bool Cast(Vec2 screen, RaycastHit& hit, int mask = 1, float maxDistance = 1e9f) {
        return engine.GetServices().physics->Raycast(camera->ScreenPointToRay(screen), hit, maxDistance,
                                                     mask);
    }

    Engine engine;
    // The initializer runs before the constructor body, so it does not wipe the pointer the scene
    // callback stores.
    Camera* camera = nullptr;
};

// The expected uv is screen.x / 1280 and screen.y / 720; (320, 540) gives (0.25, 0.75).
struct UvCase {
    const char* name;
    Vec2 screen;
    Vec2 uv;
    friend void PrintTo(const UvCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"screen", c.screen}, testing::Field{"uv", c.uv});
    }
};

class RaycastUvTest : public PhysicsTest, public ::testing::WithParamInterface<UvCase> {};

TEST_P(RaycastUvTest, ReportsTheTextureCoordinateUnderTheScreenPoint) {
    MeshCollider& board = AddViewQuad("board", camera->nearClipPlane + 0.1f);
    RaycastHit hit;
    // A miss ends the test here, before the hit's fields are read.
    ASSERT_TRUE(Cast(GetParam().screen, hit));
    EXPECT_EQ(hit.collider, &board);
    EXPECT_NEAR(hit.textureCoord.x, GetParam().uv.x, 1e-6f);
    EXPECT_NEAR(hit.textureCoord.y, GetParam().uv.y, 1e-6f);
    // The quad lies 0.1 behind the near plane, and the same distance is expected at the corners as
    // in the centre, so it must not grow towards the edges of the view.
    EXPECT_NEAR(hit.distance, 0.1f, 1e-5f);
}

// The corners check that the quad's outline counts as a hit. Points with equal u and v lie on the
// edge shared by both triangles and must not slip between them; (320, 540) has v above u and falls
// in the first triangle, (960, 180) in the second.
INSTANTIATE_TEST_SUITE_P(Quad, RaycastUvTest,
                         ::testing::Values(UvCase{"BottomLeft", {0, 0}, {0, 0}},
                                           UvCase{"TopLeft", {0, kHeight}, {0, 1}},
                                           UvCase{"TopRight", {kWidth, kHeight}, {1, 1}},
                                           UvCase{"BottomRight", {kWidth, 0}, {1, 0}},
                                           UvCase{"Centre", {kWidth * 0.5f, kHeight * 0.5f}, {0.5f, 0.5f}},
                                           UvCase{"UpperLeftTriangle", {320, 540}, {0.25f, 0.75f}},
                                           UvCase{"LowerRightTriangle", {960, 180}, {0.75f, 0.25f}},
                                           UvCase{"OnTheDiagonal", {640, 360}, {0.5f, 0.5f}}),
                         CaseName());

// A camera that shows its view in a part of the screen: the quad built from its viewport's corners
// covers the viewport, and a screen point maps onto the quad by its place inside the viewport.
TEST_F(PhysicsTest, AViewportMapsItsOwnRectangleOntoTheWholeView) {
    // Covers x from 200 to 840 and y from 90 to 450 on the 1280 x 720 screen.
    camera->viewport = {200.0f, 90.0f, 640.0f, 360.0f};
    const RectF view = camera->Viewport();
    const float depth = camera->nearClipPlane + 0.1f;
    const auto corner = [&](float x, float y) { return camera->ScreenToWorldPoint({x, y, depth}); };
    auto mesh = std::make_shared<Mesh>();
    // Built by hand because AddViewQuad takes the corners of the whole screen, which would reach
    // beyond this viewport.
    mesh->vertices = {corner(view.x, view.y), corner(view.x, view.y + view.height),
                      corner(view.x + view.width, view.y + view.height), corner(view.x + view.width, view.y)};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    auto& collider = engine.GetServices().scenes->CreateObject("board").Add<MeshCollider>();
    collider.sharedMesh = mesh;

    // Here uv is ((x - 200) / 640, (y - 90) / 360); for (360, 360) that is 160 / 640 = 0.25 and
    // 270 / 360 = 0.75.
    const struct {
        Vec2 screen;
        Vec2 uv;
    } cases[] = {
        {{200, 90}, {0, 0}}, {{840, 450}, {1, 1}}, {{520, 270}, {0.5f, 0.5f}}, {{360, 360}, {0.25f, 0.75f}}};
    for (const auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Cast(c.screen, hit)) << c.screen.x << ", " << c.screen.y;
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-6f) << c.screen.x << ", " << c.screen.y;
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-6f) << c.screen.x << ", " << c.screen.y;
        // Screen to world and back must return the same pixel. The tolerance is wider than for uv
        // because these values run into the hundreds, where a float is coarser.
        const Vec3 back =
            camera->WorldToScreenPoint(camera->ScreenToWorldPoint({c.screen.x, c.screen.y, depth}));
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
    RaycastHit hit;
    EXPECT_FALSE(Cast({100, 270}, hit)) << "left of the viewport";
    EXPECT_FALSE(Cast({520, 500}, hit)) << "above the viewport";
}

TEST_F(PhysicsTest, APointBesideTheQuadMisses) {
    AddViewQuad("board", 1.0f);
    RaycastHit hit;
    // Two pixels outside the screen; the camera still makes a ray for such a point, and it passes
    // the quad by.
    EXPECT_FALSE(Cast({-2, 360}, hit));
    EXPECT_FALSE(Cast({640, kHeight + 2}, hit));
}

// Layer n is hit when bit n of the mask is set: layer 3 needs 1 << 3 = 8, so mask 1 misses it.
struct MaskCase {
    const char* name;
    int layer;
    int mask;
    bool hits;
    friend void PrintTo(const MaskCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"layer", c.layer}, testing::Field{"mask", c.mask},
                           testing::Field{"hits", c.hits});
    }
};

class RaycastMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, OnlyCollidersOnLayersInTheMaskAreHit) {
    AddViewQuad("board", 1.0f, GetParam().layer);
    RaycastHit hit;
    EXPECT_EQ(Cast({100, 100}, hit, GetParam().mask), GetParam().hits);
}

// Layer 31 uses the sign bit of a 32-bit int mask, so a check that the masked value is greater
// than zero would wrongly reject it. The default mask leaves out layer 2 but includes layer 5.
INSTANTIATE_TEST_SUITE_P(Layers, RaycastMaskTest,
                         ::testing::Values(MaskCase{"LayerZeroInMaskOne", 0, 1, true},
                                           MaskCase{"LayerThreeNotInMaskOne", 3, 1, false},
                                           MaskCase{"LayerThreeInItsOwnBit", 3, 1 << 3, true},
                                           MaskCase{"LayerTwoLeftOutByDefault", 2, kDefaultRaycastLayers,
                                                    false},
                                           MaskCase{"LayerFiveInDefault", 5, kDefaultRaycastLayers, true},
                                           MaskCase{"LayerThirtyOneInAll", 31, kAllLayers, true}),
                         CaseName());

TEST_F(PhysicsTest, TheNearestColliderWinsWhateverTheOrder) {
    // The nearest quad is added between the other two, so taking either the first or the last
    // collider found would fail.
    AddViewQuad("far", 5.0f);
    MeshCollider& nearer = AddViewQuad("near", 2.0f);
    AddViewQuad("farther", 9.0f);
    RaycastHit hit;
    ASSERT_TRUE(Cast({10, 10}, hit));
    EXPECT_EQ(hit.collider, &nearer);
    EXPECT_NEAR(hit.distance, 2.0f - camera->nearClipPlane, 1e-5f); // rays start on the near plane
    EXPECT_NEAR(hit.point.z, camera->ScreenToWorldPoint({0, 0, 2.0f}).z, 1e-5f);
}

TEST_F(PhysicsTest, AColliderBeyondTheMaximumDistanceOrOnAnInactiveObjectIsNotHit) {
    MeshCollider& board = AddViewQuad("board", 3.0f);
    RaycastHit hit;
    // The quad is 3 minus the near plane away from the ray's start, so the limit of 2.5 falls
    // short as long as the near plane is closer than 0.5.
    EXPECT_FALSE(Cast({10, 10}, hit, 1, 2.5f));
    EXPECT_TRUE(Cast({10, 10}, hit, 1, 3.5f));
    // The next cast has the unlimited default distance again, leaving the inactive owner as the
    // only reason to miss.
    board.Owner().SetActive(false);
    EXPECT_FALSE(Cast({10, 10}, hit, 1));
}

TEST_F(PhysicsTest, TheObjectsPositionAndScaleMoveTheMesh) {
    // A unit quad around the origin, scaled to 4 x 2 world units and moved right by 3.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    SceneObject& object = engine.GetServices().scenes->CreateObject("moved");
    object.GetTransform().localPosition = {3, 0, 1};
    object.GetTransform().localScale = {4, 2, 1};
    object.Add<MeshCollider>().sharedMesh = mesh;

    Physics& physics = *engine.GetServices().physics;
    RaycastHit hit;
    // The quad spans x 1 to 5 and y -1 to 1 at z = 1. The ray at (4, 0.5) therefore gives u = (4 -
    // 1) / 4 = 0.75 and v = (0.5 + 1) / 2 = 0.75.
    ASSERT_TRUE(physics.Raycast({{4.0f, 0.5f, 0}, {0, 0, 1}}, hit, 10.0f, 1));
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-6f);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-6f);
    // Just left of the scaled edge at x = 1.
    EXPECT_FALSE(physics.Raycast({{0.9f, 0, 0}, {0, 0, 1}}, hit, 10.0f, 1));
}

TEST_F(PhysicsTest, OverlapPoint2DFindsTheBoxAroundThePoint) {
    SceneObject& object = engine.GetServices().scenes->CreateObject("box");
    object.GetTransform().localPosition = {2, 1, 0};
    auto& box = object.Add<BoxCollider2D>();
    // Centred on the object at (2, 1), the box covers x 1 to 3 and y -1 to 3; the points below lie
    // 0.1 inside or outside those edges.
    box.size = {2, 4};
    Physics& physics = *engine.GetServices().physics;
    EXPECT_EQ(physics.OverlapPoint2D({2.9f, 2.9f}), &box);
    EXPECT_EQ(physics.OverlapPoint2D({1.1f, -0.9f}), &box);
    EXPECT_EQ(physics.OverlapPoint2D({3.1f, 1}), nullptr);
    EXPECT_EQ(physics.OverlapPoint2D({2, 3.1f}), nullptr);
    object.SetActive(false);
    // The centre of the box, so only the inactive owner can explain the miss.
    EXPECT_EQ(physics.OverlapPoint2D({2, 1}), nullptr);
}

} // namespace
} // namespace quillory
