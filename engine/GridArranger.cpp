/*
 * Works out which cell of a grid each child takes and writes that cell into the child's rectangle.
 * Arrange places all children of a grid, Place a single one; both number only the children that
 * take a cell and share the same cell arithmetic, so they agree on the result.
 */
#include "engine/GridArranger.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quillory {

namespace {

struct GridShape {
    int columns = 1;
    int rows = 1;
};

// Rounds up, for a positive divisor: 7 cells in rows of 3 need 3 rows.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// How many cells of `cell` with `gap` between them fit in `length`; at least one.
int CellsThatFit(float length, float cell, float gap) {
    // The last cell needs no gap after it, so one gap is added to the length: 320 with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3.
    const float pitch = cell + gap;
    if (pitch <= 0.0f) {
        return 1;
    }
    return std::max(1, static_cast<int>(std::floor((length + gap) / pitch)));
}

// A flexible grid wraps where the start axis runs out of room: rows at the grid's width,
// columns at its height.
GridShape ShapeOf(const GridLayout& grid, Vec2 gridSize, int count) {
    // Both counts are raised to at least 1, so no later division or remainder is by zero.
    const int fixed = std::max(1, grid.constraintCount);
    const int n = std::max(1, count);
    switch (grid.constraint) {
    case GridConstraint::FixedColumnCount:
        return {fixed, CeilDiv(n, fixed)};
    case GridConstraint::FixedRowCount:
        return {CeilDiv(n, fixed), fixed};
    case GridConstraint::Flexible:
        break;
    }
    if (grid.startAxis == GridAxis::Horizontal) {
        const int columns = CellsThatFit(gridSize.x, grid.cellSize.x, grid.spacing.x);
        return {columns, CeilDiv(n, columns)};
    }
    const int rows = CellsThatFit(gridSize.y, grid.cellSize.y, grid.spacing.y);
    return {CeilDiv(n, rows), rows};
}

} // namespace

// Measured from the top-left corner with y down. With 3 columns filled row by row, index 4 is
// column 1, row 1; cells 100 wide with gaps of 10 put its centre at x = 160.
Vec2 GridArranger::CellCentre(const GridLayout& grid, Vec2 gridSize, int index, int count) {
    const GridShape shape = ShapeOf(grid, gridSize, count);
    const bool rowsFirst = grid.startAxis == GridAxis::Horizontal;
    const int column = rowsFirst ? index % shape.columns : index / shape.rows;
    const int row = rowsFirst ? index / shape.columns : index % shape.rows;
    const Vec2 pitch = grid.cellSize + grid.spacing;
    return {static_cast<float>(column) * pitch.x + grid.cellSize.x * 0.5f,
            static_cast<float>(row) * pitch.y + grid.cellSize.y * 0.5f};
}

const GridLayout* GridArranger::ActiveGrid(const SceneObject& object) {
    return object.ActiveInHierarchy() ? object.Get<GridLayout>() : nullptr;
}

// Inactive children leave no hole: the next one moves up.
bool GridArranger::TakesACell(const SceneObject& child) {
    return child.ActiveSelf() && child.Get<UiRect>() != nullptr;
}

void GridArranger::PutInCell(UiRect& rect, const GridLayout& grid, Vec2 gridSize, int index, int count) {
    const Vec2 centre = CellCentre(grid, gridSize, index, count);
    // Anchored at the grid's top-left corner; the cell's y runs down while the rectangle's runs up.
    rect.anchor = {0.0f, 1.0f};
    // With the pivot in the middle, the position is the cell's centre.
    rect.pivot = {0.5f, 0.5f};
    rect.position = {centre.x, -centre.y};
    rect.size = grid.cellSize;
}

void GridArranger::Arrange(const SceneObject& gridObject) {
    const GridLayout* grid = ActiveGrid(gridObject);
    const UiRect* gridRect = gridObject.Get<UiRect>();
    if (grid == nullptr || gridRect == nullptr) {
        return;
    }
    // Collected first because the shape can depend on the total: with 2 fixed rows, 3 children
    // make 2 columns and 5 make 3.
    std::vector<UiRect*> cells;
    for (int i = 0; i < gridObject.ChildCount(); ++i) {
        const SceneObject& child = gridObject.Child(i);
        if (TakesACell(child)) {
            cells.push_back(child.Get<UiRect>());
        }
    }
    const int count = static_cast<int>(cells.size());
    for (int i = 0; i < count; ++i) {
        PutInCell(*cells[static_cast<size_t>(i)], *grid, gridRect->size, i, count);
    }
}

// Returns false and leaves the rectangle alone if the child has no active grid above it or takes
// no cell.
bool GridArranger::Place(const SceneObject& child) {
    const SceneObject* parent = child.Parent();
    const GridLayout* grid = parent != nullptr ? ActiveGrid(*parent) : nullptr;
    const UiRect* gridRect = parent != nullptr ? parent->Get<UiRect>() : nullptr;
    UiRect* rect = child.Get<UiRect>();
    if (grid == nullptr || gridRect == nullptr || !TakesACell(child)) {
        return false;
    }
    int index = -1;
    int count = 0;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        const SceneObject& sibling = parent->Child(i);
        if (&sibling == &child) {
            // The index is the number of cells taken before this child; counting goes on to get
            // the total.
            index = count;
        }
        if (TakesACell(sibling)) {
            ++count;
        }
    }
    PutInCell(*rect, *grid, gridRect->size, index, count);
    return true;
}

} // namespace quillory
