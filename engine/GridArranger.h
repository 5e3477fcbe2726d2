// Places the active children of an object with a GridLayout in equal cells, counted from the
// grid's top-left corner: each child's rectangle is centred on its cell and sized to it, so the
// child's own scale grows or shrinks it about the cell's centre. Children without a UiRect are
// left alone and take no cell.
#pragma once

#include "platform/SceneGraph.h"
#include "platform/Ui.h"

namespace quillory {

class GridArranger {
public:
    // Places every active child of `gridObject`, if it is active and carries a GridLayout.
    static void Arrange(const SceneObject& gridObject);
    // Places `child` alone in its parent's grid; false when the parent has no active grid.
    static bool Place(const SceneObject& child);

    // The centre of cell `index` of `count`, from the grid's top-left corner, x right and y down
    // (local units). `gridSize` is the grid object's own rectangle size.
    static Vec2 CellCentre(const GridLayout& grid, Vec2 gridSize, int index, int count);

private:
    static const GridLayout* ActiveGrid(const SceneObject& object);
    static bool TakesACell(const SceneObject& child);
    static void PutInCell(UiRect& rect, const GridLayout& grid, Vec2 gridSize, int index, int count);
};

} // namespace quillory
