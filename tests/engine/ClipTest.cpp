// A clipping scroll view: what lies inside it is drawn clipped to its rectangle (a tile wholly
// outside is not drawn at all) and cannot be hit where it is clipped away; without clipping the
// tiles outside the view show and take presses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

#include "tests/engine/ScrollTestScene.h"

namespace quillory {
namespace {

using namespace enginetest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr RectF kViewRect{300.0f, 150.0f, 200.0f, 100.0f};

// Tile k is tinted red (k + 1) / 10, so its draw item can be told apart from the others.
Color TileTint(int k) {
    return {static_cast<float>(k + 1) / 10.0f, 0.0f, 0.0f, 1.0f};
}

struct DrawnTile {
    int tile = -1;
    bool clipped = false;
    RectF clip{};
};

std::string Show(const std::vector<DrawnTile>& drawn) {
    std::ostringstream out;
    for (const DrawnTile& d : drawn) {
        out << " tile " << d.tile;
        if (d.clipped) {
            out << " clipped to (" << d.clip.x << ", " << d.clip.y << ", " << d.clip.width << " x "
                << d.clip.height << ")";
        }
    }
    return out.str();
}

class ClipTest : public ::testing::TestWithParam<Clipping> {
protected:
    ClipTest() : scene(Options()) {
        for (int k = 0; k < ScrollTestScene::kTiles; ++k) {
            scene.tiles[static_cast<size_t>(k)]->Get<UiImage>()->color = TileTint(k);
        }
    }
    static StripOptions Options() {
        StripOptions options;
        options.clipping = GetParam();
        return options;
    }
    // The tiles in the last frame's draw list, in drawing order; the other items must be unclipped.
    std::vector<DrawnTile> DrawnTiles() {
        std::vector<DrawnTile> drawn;
        for (const DrawItem& item : scene.engine.LastDrawList().items) {
            int tile = -1;
            for (int k = 0; k < ScrollTestScene::kTiles; ++k) {
                tile = item.tint == TileTint(k) ? k : tile;
            }
            if (tile < 0) {
                EXPECT_FALSE(item.clipped) << "only what lies inside the view is clipped";
                continue;
            }
            drawn.push_back({tile, item.clipped, item.clip});
        }
        return drawn;
    }
    std::vector<std::string> NamesUnder(Vec2 point) {
        std::vector<std::string> names;
        for (SceneObject* object : scene.Ui().ElementsUnder(point)) {
            names.push_back(object->Name());
        }
        return names;
    }

    ScrollTestScene scene;
};

bool operator==(const DrawnTile& a, const DrawnTile& b) {
    return a.tile == b.tile && a.clipped == b.clipped &&
           (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.width == b.clip.width &&
                           a.clip.height == b.clip.height));
}

TEST_P(ClipTest, TilesAreDrawnClippedToTheViewAndThoseWhollyOutsideAreLeftOut) {
    // Moved 100 to the left, tile 2 shows in the view's left half and tile 3 in its right half.
    scene.StripRect().position = {-100.0f, 0.0f};
    scene.Idle();
    const std::vector<DrawnTile> drawn = DrawnTiles();
    // Without clipping every tile that reaches the screen is drawn whole; one wholly off it is not.
    std::vector<DrawnTile> unclipped;
    for (int k = 0; k < ScrollTestScene::kTiles; ++k) {
        const RectF rect = scene.Ui().ScreenRect(scene.strip->Child(k));
        if (rect.x + rect.width > 0 && rect.x < ScrollTestScene::kWidth && rect.y + rect.height > 0 &&
            rect.y < ScrollTestScene::kHeight) {
            unclipped.push_back({k, false, {}});
        }
    }
    const std::vector<DrawnTile> expected =
        GetParam() == Clipping::On ? std::vector<DrawnTile>{{2, true, kViewRect}, {3, true, kViewRect}}
                                   : unclipped;
    EXPECT_TRUE(drawn == expected) << "expected" << Show(expected) << "\n  actual  " << Show(drawn);
}

TEST_P(ClipTest, APartClippedAwayCannotBeHitNorClicked) {
    const Vec2 outside{560.0f, 200.0f}; // on tile 3, right of the view
    const Vec2 inside{420.0f, 200.0f};  // on tile 2, in the view
    EXPECT_THAT(NamesUnder(inside), ElementsAre("tile 2", "back"));
    if (GetParam() == Clipping::On) {
        EXPECT_THAT(NamesUnder(outside), ElementsAre("back"));
    } else {
        EXPECT_THAT(NamesUnder(outside), ElementsAre("tile 3", "back"));
    }
    scene.Drag(outside, outside, 1);
    scene.Drag(inside, inside, 1);
    const std::vector<int> expected =
        GetParam() == Clipping::On ? std::vector<int>{2} : std::vector<int>{3, 2};
    EXPECT_THAT(scene.clicks, ElementsAreArray(expected));
}

TEST_P(ClipTest, APressOnAClippedAwayPartDoesNotDragTheStrip) {
    const Vec2 outside{560.0f, 200.0f};
    scene.Drag(outside, outside + Vec2{-60.0f, 0.0f}, 3);
    EXPECT_EQ(scene.StripAt().x, GetParam() == Clipping::On ? 0.0f : -60.0f);
}

INSTANTIATE_TEST_SUITE_P(Views, ClipTest, ::testing::Values(Clipping::On, Clipping::Off),
                         [](const ::testing::TestParamInfo<Clipping>& tested) {
                             return tested.param == Clipping::On ? std::string("Clipping")
                                                                 : std::string("NotClipping");
                         });

} // namespace
} // namespace quillory
