// What a frame hands to the drawer: the main camera's background, mesh renderers by sorting
// order with one item per textured material input, then the UI in hierarchy order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/EngineTestKit.h"

namespace quillory {
namespace {

using namespace enginetest;

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// Runs a real engine on an empty scene, so the draw list holds nothing but what a test adds
// through the helpers. Objects are drawn from the next Frame() on, and creation order matters
// because several tests rely on it.
class DrawListTest : public ::testing::Test {
protected:
    DrawListTest() : engine({kWidth, kHeight, 1}) {
        engine.RegisterScene("s", [](SceneControl&, const Services&) {});
        engine.LoadSceneNow("s");
    }

    SceneControl& Scenes() { return *engine.GetServices().scenes; }
    Camera& AddCamera(const std::string& name, Color background, bool isMain) {
        auto& camera = Scenes().CreateObject(name).Add<Camera>();
        camera.backgroundColor = background;
        camera.isMain = isMain;
        return camera;
    }
    // A quad covering the view of a camera at the origin, drawn with `textures` as its inputs.
    MeshRenderer& AddRenderer(const std::string& name, int sortingOrder,
                              const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures) {
        SceneObject& object = Scenes().CreateObject(name);
        auto& holder = object.Add<MeshHolder>();
        // The view reaches 5 units up and down, and the screen's shape gives the width: 5 * 200 /
        // 100 = 10 units to either side. Starting from 5.0f keeps the division in floating point.
        const float halfWidth = 5.0f * kWidth / kHeight;
        // The corners run bottom left, top left, top right, bottom right, and the uv list below
        // must keep the same order, since the two are matched by index. The depth of 1 puts the
        // quad in front of a camera at the origin.
        holder.mesh->vertices = {
            {-halfWidth, -5, 1}, {-halfWidth, 5, 1}, {halfWidth, 5, 1}, {halfWidth, -5, 1}};
        holder.mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        holder.mesh->triangles = {0, 1, 2, 0, 2, 3};
        std::vector<std::string> names;
        names.reserve(textures.size());
        for (const auto& input : textures) {
            names.push_back(input.first);
        }
        auto& renderer = object.Add<MeshRenderer>();
        // The material takes its input names in the caller's order, which is the order the items
        // are expected in. Textures are then set by name, and a null one leaves its input without
        // a texture.
        renderer.material = std::make_shared<Material>(names);
        for (const auto& [input, texture] : textures) {
            renderer.material->SetTexture(input, texture);
        }
        renderer.sortingOrder = sortingOrder;
        return renderer;
    }
    UiImage& AddImage(const std::string& name, RectF placement, SceneObject* parent = nullptr) {
        SceneObject& object = Scenes().CreateObject(name, parent);
        auto& rect = object.Add<UiRect>();
        // With anchor and pivot both at zero, the position is the rectangle's lower left corner,
        // measured from the parent's or the screen's. Tests can therefore give plain pixel
        // rectangles and read them back as vertex positions.
        rect.anchor = {0, 0};
        rect.pivot = {0, 0};
        rect.position = {placement.x, placement.y};
        rect.size = {placement.width, placement.height};
        return object.Add<UiImage>();
    }
    // The result is the engine's list of the latest frame, so a change to the scene shows only
    // after another call.
    const DrawList& Frame() {
        engine.RunFrame(Idle(), kStep, drawer);
        return engine.LastDrawList();
    }

    Engine engine;
    RecordingDrawer drawer;
};

std::shared_ptr<Texture> NewTexture(int width = 4, int height = 4) {
    return std::make_shared<Texture>(width, height);
}

TEST_F(DrawListTest, TheBackgroundIsTheMainCamerasOrElseTheFirstCamerasColour) {
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    const Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    AddCamera("first", grey, false);
    // The main camera is created second on purpose: a rule that took the first camera would pass
    // only the later check, where no camera is main.
    Camera& second = AddCamera("second", blue, true);
    EXPECT_EQ(Frame().background, blue);
    second.isMain = false;
    EXPECT_EQ(Frame().background, grey);
}

TEST_F(DrawListTest, TheDrawerGetsTheScreenSizedListOnceEveryFrame) {
    AddCamera("camera", kBlack, true);
    Frame();
    Frame();
    ASSERT_EQ(drawer.lists.size(), 2u);
    EXPECT_EQ(drawer.lists[1].width, kWidth);
    EXPECT_EQ(drawer.lists[1].height, kHeight);
}

TEST_F(DrawListTest, RenderersAreDrawnBySortingOrderKeepingCreationOrderForTies) {
    AddCamera("camera", kBlack, true);
    auto a = NewTexture();
    auto b = NewTexture();
    auto c = NewTexture();
    auto d = NewTexture();
    // Orders 5, -99, 5 and 0 must come out as b, d, a, c. The tie between a and c is what needs a
    // stable sort; an unstable one could swap them.
    AddRenderer("a", 5, {{"_MainTex", a}});
    AddRenderer("b", -99, {{"_MainTex", b}});
    AddRenderer("c", 5, {{"_MainTex", c}});
    AddRenderer("d", 0, {{"_MainTex", d}});
    const DrawList& list = Frame();
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].texture, b);
    EXPECT_EQ(list.items[1].texture, d);
    EXPECT_EQ(list.items[2].texture, a);
    EXPECT_EQ(list.items[3].texture, c);
}

TEST_F(DrawListTest, EachTexturedMaterialInputIsOneItemInInputOrderProjectedOntoTheScreen) {
    AddCamera("camera", kBlack, true);
    auto canvas = NewTexture();
    auto outline = NewTexture();
    // Three inputs give two items, because the one without a texture is skipped and the inputs
    // after it still follow.
    AddRenderer("board", -99, {{"_MainTex", canvas}, {"_Unused", nullptr}, {"_MaskTex", outline}});
    const DrawList& list = Frame();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].texture, canvas);
    EXPECT_EQ(list.items[1].texture, outline);
    const DrawItem& item = list.items[0];
    ASSERT_EQ(item.vertices.size(), 4u);
    EXPECT_THAT(item.indices, ::testing::ElementsAre(0, 1, 2, 0, 2, 3));
    // The quad covers the camera's view, so its corners land on the screen's corners.
    const Vec2 corners[] = {{0, 0}, {0, kHeight}, {kWidth, kHeight}, {kWidth, 0}};
    // The corners pass through a floating point projection, hence the tolerance.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(item.vertices[i].position.x, corners[i].x, 1e-3f) << "vertex " << i;
        EXPECT_NEAR(item.vertices[i].position.y, corners[i].y, 1e-3f) << "vertex " << i;
    }
    // Vertex 2 is the top right corner, so this shows that each position kept its own uv.
    EXPECT_EQ(item.vertices[2].uv, (Vec2{1, 1}));
}

TEST_F(DrawListTest, UiComesAfterTheRenderersInHierarchyOrder) {
    AddCamera("camera", kBlack, true);
    auto world = NewTexture();
    // Even a high sorting order does not lift a renderer above the UI.
    AddRenderer("late world", 1000, {{"_MainTex", world}});
    UiImage& panel = AddImage("panel", {0, 0, 100, 100});
    AddImage("later root", {0, 0, 10, 10}).color = {0, 0, 1, 1};
    // The child is created after "later root" but must be drawn before it: the walk goes down into
    // a panel's children before it moves on to the next root. Red, green, blue is therefore the
    // expected order of tints.
    AddImage("panel child", {0, 0, 50, 50}, &panel.Owner()).color = {0, 1, 0, 1};
    panel.color = {1, 0, 0, 1};
    const DrawList& list = Frame();
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].texture, world);
    EXPECT_EQ(list.items[1].tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list.items[2].tint, (Color{0, 1, 0, 1}));
    EXPECT_EQ(list.items[3].tint, (Color{0, 0, 1, 1}));
}

// One field of every vertex: Field(item, &DrawVertex::position) or &DrawVertex::uv.
std::vector<Vec2> Field(const DrawItem& item, Vec2 DrawVertex::*field) {
    std::vector<Vec2> out;
    for (const DrawVertex& v : item.vertices) {
        out.push_back(v.*field);
    }
    return out;
}

std::vector<Vec2> Positions(const DrawItem& item) {
    return Field(item, &DrawVertex::position);
}
std::vector<Vec2> Uvs(const DrawItem& item) {
    return Field(item, &DrawVertex::uv);
}

TEST_F(DrawListTest, AnImageWithoutASpriteIsAFlatQuadOfItsRectangle) {
    // No camera is added: UI positions are already screen pixels. The far corner is at 10 + 30 =
    // 40 and 20 + 40 = 60.
    AddImage("flat", {10, 20, 30, 40}).color = {0.2f, 0.4f, 0.6f, 0.8f};
    const DrawList& list = Frame();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].texture, nullptr);
    EXPECT_EQ(list.items[0].tint, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_THAT(Positions(list.items[0]),
                ::testing::ElementsAre(Vec2{10, 20}, Vec2{10, 60}, Vec2{40, 60}, Vec2{40, 20}));
    EXPECT_THAT(list.items[0].indices, ::testing::ElementsAre(0, 1, 2, 0, 2, 3));
}

TEST_F(DrawListTest, ASpriteShowsItsPartOfTheTextureFittedInsideTheRectangleWhenAspectIsKept) {
    auto sheet = NewTexture(8, 4);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = sheet;
    // On the 8 x 4 sheet this rectangle spans u from 4/8 = 0.5 to 1 and v from 0 to 2/4 = 0.5,
    // measured from the bottom.
    sprite->rect = {4, 0, 4, 2}; // the bottom right quarter, twice as wide as high
    // This image keeps the default of preserveAspect, which the expected positions need to be on.
    UiImage& kept = AddImage("kept", {0, 0, 100, 100});
    kept.sprite = sprite;
    UiImage& stretched = AddImage("stretched", {0, 0, 100, 100});
    stretched.sprite = sprite;
    stretched.preserveAspect = false;
    const DrawList& list = Frame();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].texture, sheet);
    // A sprite twice as wide as high fills the width of 100 and takes a height of 50; the 50 left
    // over is split evenly, so it runs from y 25 to 75.
    EXPECT_THAT(Positions(list.items[0]),
                ::testing::ElementsAre(Vec2{0, 25}, Vec2{0, 75}, Vec2{100, 75}, Vec2{100, 25}));
    EXPECT_THAT(Uvs(list.items[0]),
                ::testing::ElementsAre(Vec2{0.5f, 0}, Vec2{0.5f, 0.5f}, Vec2{1, 0.5f}, Vec2{1, 0}));
    EXPECT_THAT(Positions(list.items[1]),
                ::testing::ElementsAre(Vec2{0, 0}, Vec2{0, 100}, Vec2{100, 100}, Vec2{100, 0}));
}

TEST_F(DrawListTest, AnImageOnANonInteractableButtonIsGreyedAndHalfTransparent) {
    UiImage& image = AddImage("undo", {0, 0, 10, 10});
    image.color = {1.0f, 0.5f, 1.0f, 1.0f};
    auto& button = image.Owner().Add<UiButton>();
    AddImage("child of undo", {0, 0, 5, 5}, &image.Owner());
    // While the button is interactable the tint passes through unchanged, so the later difference
    // comes from the flag alone.
    EXPECT_EQ(Frame().items[0].tint, (Color{1.0f, 0.5f, 1.0f, 1.0f}));
    button.interactable = false;
    const DrawList& list = Frame();
    // Red, green and blue are multiplied by 0.8 and alpha by 0.5, so 0.5 green becomes 0.4.
    EXPECT_EQ(list.items[0].tint, (Color{0.8f, 0.4f, 0.8f, 0.5f}));
    EXPECT_EQ(list.items[1].tint, kWhite) << "only the button's own image is greyed";
}

TEST_F(DrawListTest, InactiveObjectsAndImagesWithoutARectAreNotDrawn) {
    AddCamera("camera", kBlack, true);
    // The renderer has a camera, a mesh and a texture, so being inactive is the only reason for it
    // to be left out.
    AddRenderer("hidden world", 0, {{"_MainTex", NewTexture()}}).Owner().SetActive(false);
    AddImage("hidden image", {0, 0, 10, 10}).Owner().SetActive(false);
    // This object is active but has no UiRect, so its image has no place on the screen.
    Scenes().CreateObject("loose").Add<UiImage>();
    EXPECT_TRUE(Frame().items.empty());
}

} // namespace
} // namespace quillory
