// Grid layout: children in equal cells from the grid's top-left corner, rows or columns first,
// a fixed or a fitting count; each child centred on its cell, its own scale about that centre;
// and the carousel's arithmetic: a strip position at a snap point centres that tile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

#include "tests/engine/EngineTestKit.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace enginetest;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Half of 1280 x 720. Expected centres are given relative to this point, so they read as offsets
// from a centred grid.
constexpr Vec2 kScreenCentre{640.0f, 360.0f};

std::string Show(const std::vector<Vec2>& points) {
    std::ostringstream out;
    for (const Vec2 p : points) {
        out << " (" << p.x << ", " << p.y << ")";
    }
    return out.str();
}

// Allows less than a thousandth of a pixel on each axis, enough to absorb float rounding in the
// layout sums.
bool Near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

void ExpectCentres(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected, const char* where) {
    // Comparing the sizes first keeps the loop within both lists; it then stops at the first pair
    // that differs, and the failure message shows both lists whole.
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i) {
        same = Near(actual[i], expected[i]);
    }
    EXPECT_TRUE(same) << where << "\n  expected" << Show(expected) << "\n  actual  " << Show(actual);
}

class GridFixture : public ::testing::Test {
protected:
    GridFixture() : engine({kWidth, kHeight, 1}) {
        // The scene is empty because each test adds its own objects after the load, outside any
        // builder.
        engine.RegisterScene("grid", [](SceneControl&, const Services&) {});
        engine.LoadSceneNow("grid");
    }

    SceneControl& Scenes() { return *engine.GetServices().scenes; }
    UiQuery& Ui() { return *engine.GetServices().ui; }

    // A centred rectangle inside `parent` (the screen when none).
    SceneObject& Box(const std::string& name, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& object = Scenes().CreateObject(name, parent);
        // The position is left as it is, which centres the rectangle in its parent; tests that
        // need an offset set it afterwards.
        object.Add<UiRect>().size = size;
        return object;
    }
    // The object needs a rectangle already, so callers make it with Box: the cells are placed from
    // that rectangle's corner.
    GridLayout& Grid(SceneObject& object, Vec2 cell, Vec2 spacing, GridAxis axis, GridConstraint constraint,
                     int count) {
        auto& grid = object.Add<GridLayout>();
        grid.cellSize = cell;
        grid.spacing = spacing;
        grid.startAxis = axis;
        grid.constraint = constraint;
        grid.constraintCount = count;
        return grid;
    }
    std::vector<SceneObject*> Children(SceneObject& grid, int count) {
        std::vector<SceneObject*> children;
        for (int i = 0; i < count; ++i) {
            // The child starts at 1 x 1, so a child as large as the cell can have got that size
            // only from the grid.
            SceneObject& child = Box("cell " + std::to_string(i), {1.0f, 1.0f}, &grid);
            // The image gives the child something to draw; the check of the drawn items depends on
            // it.
            child.Add<UiImage>();
            children.push_back(&child);
        }
        return children;
    }
    // Each child's centre on the screen, from `origin`.
    std::vector<Vec2> CentresFrom(Vec2 origin, const std::vector<SceneObject*>& children) {
        std::vector<Vec2> centres;
        centres.reserve(children.size());
        for (SceneObject* child : children) {
            // Subtracting the origin turns screen positions into offsets that can be compared with
            // the expected lists.
            centres.push_back(Ui().ScreenRect(*child).Center() - origin);
        }
        return centres;
    }

    Engine engine;
    RecordingDrawer drawer;
};

struct GridCase {
    const char* name;
    Vec2 gridSize;
    Vec2 cell;
    Vec2 spacing;
    GridAxis axis;
    GridConstraint constraint;
    int constraintCount;
    std::vector<Vec2> centres; // of each child, from the grid's centre, y up
    friend void PrintTo(const GridCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"gridSize", c.gridSize}, testing::Field{"cell", c.cell},
                           testing::Field{"spacing", c.spacing},
                           testing::Field{"constraintCount", c.constraintCount},
                           testing::Field{"centres", c.centres});
    }
};

class GridPlacementTest : public GridFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridPlacementTest, CentresEachChildOnItsCellAndSizesItToTheCell) {
    const GridCase& c = GetParam();
    SceneObject& grid = Box("grid", c.gridSize);
    Grid(grid, c.cell, c.spacing, c.axis, c.constraint, c.constraintCount);
    // The number of expected centres also sets the number of children, so a case cannot disagree
    // with itself about the count.
    const std::vector<SceneObject*> children = Children(grid, static_cast<int>(c.centres.size()));

    // No frame has run since the children were added, so the query has to lay out the grid by
    // itself.
    ExpectCentres(CentresFrom(kScreenCentre, children), c.centres, "asked before any frame");
    for (SceneObject* child : children) {
        const RectF rect = Ui().ScreenRect(*child);
        EXPECT_TRUE(Near({rect.width, rect.height}, c.cell)) << child->Name() << " is not the cell's size";
    }
    engine.RunFrame(Idle(), kStep, drawer);
    std::vector<Vec2> drawn;
    for (const DrawItem& item : engine.LastDrawList().items) {
        // Corners 0 and 2 of an item lie opposite each other, so their midpoint is the centre of
        // the quad.
        drawn.push_back((item.vertices[0].position + item.vertices[2].position) * 0.5f - kScreenCentre);
    }
    // Cells wholly off the screen are not drawn at all.
    std::vector<Vec2> onScreen;
    for (const Vec2 centre : c.centres) {
        // Keeps a cell if any part of it overlaps the screen. In the carousel's row the outer
        // tiles are 924 from the centre: the left one ends at 640 - 924 + 256 = -28, so it is
        // dropped, and the right one starts at 1308, past 1280. The column's outer tiles stay, as
        // 360 + 476 - 144 = 692 is still below 720.
        const Vec2 at = kScreenCentre + centre;
        if (at.x + c.cell.x / 2 > 0 && at.x - c.cell.x / 2 < kWidth && at.y + c.cell.y / 2 > 0 &&
            at.y - c.cell.y / 2 < kHeight) {
            onScreen.push_back(centre);
        }
    }
    // Compared index by index, so the items must also be drawn in the order of the children.
    ExpectCentres(drawn, onScreen, "as drawn");
}

// One case a row: its settings, then the centres it must give.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Grids, GridPlacementTest,
    ::testing::Values(
        // The carousel's row: pitch 512 - 50 = 462 from the strip's centre.
        GridCase{"CarouselRowOfFive", {2360, 288}, {512, 288}, {-50, 0}, GridAxis::Vertical,
                 GridConstraint::FixedRowCount, 1, {{-924, 0}, {-462, 0}, {0, 0}, {462, 0}, {924, 0}}},
        // The carousel's column fills from the top: pitch 288 - 50 = 238.
        GridCase{"CarouselColumnOfFive", {512, 1240}, {512, 288}, {0, -50}, GridAxis::Horizontal,
                 GridConstraint::FixedColumnCount, 1, {{0, 476}, {0, 238}, {0, 0}, {0, -238}, {0, -476}}},
        GridCase{"ThreeColumnsFillRowsFirst", {320, 120}, {100, 50}, {10, 20}, GridAxis::Horizontal,
                 GridConstraint::FixedColumnCount, 3, {{-110, 35}, {0, 35}, {110, 35}, {-110, -35}, {0, -35}}},
        GridCase{"TwoRowsFillColumnsFirst", {320, 120}, {100, 50}, {10, 20}, GridAxis::Vertical,
                 GridConstraint::FixedRowCount, 2, {{-110, 35}, {-110, -35}, {0, 35}, {0, -35}, {110, 35}}},
        // Two cells and their gap (220) fit in 250, three (340) do not.
        GridCase{"FlexibleRowsWrapAtTheGridsWidth", {250, 200}, {100, 40}, {20, 10}, GridAxis::Horizontal,
                 GridConstraint::Flexible, 1, {{-75, 80}, {45, 80}, {-75, 30}}},
        GridCase{"FlexibleColumnsWrapAtTheGridsHeight", {250, 100}, {100, 40}, {20, 10}, GridAxis::Vertical,
                 GridConstraint::Flexible, 1, {{-75, 30}, {-75, -20}, {45, 30}}}),
    CaseName());
// clang-format on

TEST_F(GridFixture, AChildsOwnScaleGrowsOrShrinksItAboutItsCellsCentre) {
    // Five tiles of 512 that overlap by 50 at four joints: 2560 - 200 = 2360, so the row fills the
    // strip exactly.
    SceneObject& grid = Box("strip", {2360, 288});
    Grid(grid, {512, 288}, {-50, 0}, GridAxis::Vertical, GridConstraint::FixedRowCount, 1);
    const std::vector<SceneObject*> tiles = Children(grid, 5);
    // Scales the middle tile, whose cell is centred on the screen: 512 x 1.2 = 614.4 and 288 x 1.2
    // = 345.6.
    tiles[2]->GetTransform().localScale = {1.2f, 1.2f, 1.0f};
    tiles[3]->GetTransform().localScale = {0.5f, 0.5f, 1.0f};
    const RectF focused = Ui().ScreenRect(*tiles[2]);
    const RectF small = Ui().ScreenRect(*tiles[3]);
    EXPECT_TRUE(Near(focused.Center(), kScreenCentre));
    EXPECT_TRUE(Near({focused.width, focused.height}, {614.4f, 345.6f}))
        << focused.width << " x " << focused.height;
    // The centre stays one pitch, 512 - 50 = 462, from the middle even though both tiles were
    // resized: scale does not move the cells.
    EXPECT_TRUE(Near(small.Center(), kScreenCentre + Vec2{462.0f, 0.0f}));
    EXPECT_TRUE(Near({small.width, small.height}, {256.0f, 144.0f})) << small.width << " x " << small.height;
}

TEST_F(GridFixture, OnlyActiveChildrenWithARectangleTakeACell) {
    SceneObject& grid = Box("grid", {400, 100});
    // Cells of 100 in a grid 400 wide start at its left edge, so the first centre is -200 + 50 =
    // -150 and the others follow at steps of 100.
    Grid(grid, {100, 100}, {}, GridAxis::Horizontal, GridConstraint::FixedRowCount, 1);
    std::vector<SceneObject*> children = Children(grid, 3);
    // Sits between the third cell and "last" in the list of children; if it took a cell, "last"
    // would end up one step further right.
    Scenes().CreateObject("no rectangle", &grid);
    SceneObject& last = Box("last", {1, 1}, &grid);
    children.push_back(&last);
    children[1]->SetActive(false);
    const std::vector<SceneObject*> shown{children[0], children[2], children[3]};
    // With the second child hidden, the third moves up from 50 to -50 and "last" to 50, so no gap
    // is left.
    ExpectCentres(CentresFrom(kScreenCentre, shown), {{-150, 0}, {-50, 0}, {50, 0}}, "one hidden");
    children[1]->SetActive(true);
    // Once active again, the second child gets its old place back and the later ones move right,
    // so cells follow the order of the children and not the order of activation.
    ExpectCentres(CentresFrom(kScreenCentre, children), {{-150, 0}, {-50, 0}, {50, 0}, {150, 0}},
                  "shown again");
}

TEST_F(GridFixture, AChangedGridMovesItsChildrenAtTheNextQuery) {
    SceneObject& grid = Box("grid", {400, 100});
    GridLayout& layout = Grid(grid, {100, 100}, {}, GridAxis::Horizontal, GridConstraint::FixedRowCount, 1);
    const std::vector<SceneObject*> children = Children(grid, 2);
    ExpectCentres(CentresFrom(kScreenCentre, children), {{-150, 0}, {-50, 0}}, "before");
    // The fields are changed directly and no frame follows, so the query must notice the new
    // values by itself.
    layout.spacing = {20, 0};
    layout.cellSize = {80, 100};
    // The first centre moves to -200 + 80 / 2 = -160. The pitch is still 100, now 80 + 20, so the
    // second lands at -60.
    ExpectCentres(CentresFrom(kScreenCentre, children), {{-160, 0}, {-60, 0}}, "after");
}

// The carousel's contract: the strip centred in a one-tile window, its position along the list
// at snapPositions[k] = (n - 1) P / 2 - k P centres tile k (a row) or tile n - 1 - k (a column).
struct SnapCase {
    const char* name;
    GridAxis axis;
    friend void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }
};

class GridSnapTest : public GridFixture, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(GridSnapTest, TheStripAtASnapPointCentresItsTileInTheWindow) {
    // With one fixed row, filling columns first puts one tile in each column, so a vertical start
    // axis gives a horizontal strip.
    const bool row = GetParam().axis == GridAxis::Vertical;
    const int n = 5;
    const float cell = row ? 512.0f : 288.0f;
    const float pitch = cell - 50.0f;
    // Length of the strip without space at the ends: 5 x 512 - 4 x 50 = 2360 for the row and 5 x
    // 288 - 200 = 1240 for the column.
    const float length = cell * n - 50.0f * (n - 1);
    SceneObject& window = Box("window", {512, 288});
    // As a child of the window, the strip has its position measured from the window's centre, so 0
    // centres the middle tile.
    SceneObject& strip = Box("strip", row ? Vec2{length, 288} : Vec2{512, length}, &window);
    Grid(strip, {512, 288}, row ? Vec2{-50, 0} : Vec2{0, -50}, GetParam().axis,
         row ? GridConstraint::FixedRowCount : GridConstraint::FixedColumnCount, 1);
    const std::vector<SceneObject*> tiles = Children(strip, n);
    for (int k = 0; k < n; ++k) {
        // For the row this runs 924, 462, 0, -462, -924. At k = 0 the strip moves right by 924,
        // which brings tile 0 from -924 to the centre.
        const float snap = (n - 1) * pitch * 0.5f - static_cast<float>(k) * pitch;
        strip.Get<UiRect>()->position = row ? Vec2{snap, 0} : Vec2{0, snap};
        // A column fills from the top while y points up. At k = 0 the strip moves up by 476, so
        // the bottom tile, number 4 at -476, reaches the centre; the order is therefore reversed.
        const int centred = row ? k : n - 1 - k;
        // Asked again after each move and without a frame in between, so tile positions must
        // follow the strip's new position at once.
        const Vec2 centre = Ui().ScreenRect(*tiles[static_cast<size_t>(centred)]).Center();
        EXPECT_TRUE(Near(centre, Ui().ScreenRect(window).Center()))
            << "snap point " << k << " (" << snap << "): tile " << centred << " centred at (" << centre.x
            << ", " << centre.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Strips, GridSnapTest,
                         ::testing::Values(SnapCase{"Row", GridAxis::Vertical},
                                           SnapCase{"Column", GridAxis::Horizontal}),
                         CaseName());

} // namespace
} // namespace quillory
