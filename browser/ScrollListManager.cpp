// The carousel's set-up: grid and window sizes, snap points, the tile list, the restored tile.
#include "browser/ScrollListManager.h"

#include <algorithm>
#include <cassert>

#include "platform/Services.h"

namespace quillory {

namespace {

// A grid cell size or spacing this small counts as not set by the scene.
constexpr float kUnsetSquaredLength = 1e-10f;

// Compared squared, which saves the root: a limit of 1e-10 here means a length of 1e-5.
float SquaredLength(Vec2 v) {
    return v.x * v.x + v.y * v.y;
}

} // namespace

ScrollListManager::ScrollListManager() : ScrollListManager(Variant{}) {}

ScrollListManager::ScrollListManager(const Variant& variant)
    : spacing(variant.spacing), unfocusedElementsScale(variant.unfocusedElementsScale) {}

// The order matters: the grid settles the cell size and spacing that the snap points are computed
// from, the tile list must be filled before they are counted and scaled, and SetNewPos reads the
// finished snap points. Thumbnails come last, when the current tile is known.
void ScrollListManager::OnCreate() {
    std::unique_ptr<TextureDictionary>& cache = ThumbnailCache();
    if (cache == nullptr) {
        cache = std::make_unique<TextureDictionary>(); // lives for the rest of the run
    }
    firstPos = Platform().preferences->GetInt(saveIndexString, 0);
    lerping = false;
    buttonPressed = false;
    FindLayoutParts();
    ArrangeGrid();
    listOfCharacters.clear();
    for (int i = 0; i < Owner().ChildCount(); ++i) {
        listOfCharacters.push_back(&Owner().Child(i));
    }
    BuildSnapPoints();
    // A remembered tile can outlive a longer list: it then opens at the nearest end.
    if (TileCount() > 0) {
        SetNewPos(std::clamp(firstPos, 0, TileCount() - 1));
    }
    LoadAllTexture();
}

void ScrollListManager::FindLayoutParts() {
    m_ListRect = Owner().Get<UiRect>();
    m_Grid = Owner().Get<GridLayout>();
    SceneObject* parent = Owner().Parent();
    m_ParentRect = parent != nullptr ? parent->Get<UiRect>() : nullptr;
    m_ScrollView = parent != nullptr ? parent->Get<ScrollView>() : nullptr;
    assert(m_ListRect != nullptr && m_Grid != nullptr && "the list object needs a rectangle and a grid");
    assert(m_ParentRect != nullptr && m_ScrollView != nullptr && "the list's parent needs a scroll view");
}

// Settings flow both ways: a cell size already set on the grid overwrites this component's fields,
// and an unset one is filled from them.
void ScrollListManager::ArrangeGrid() {
    GridLayout& grid = *m_Grid;
    if (SquaredLength(grid.cellSize) < kUnsetSquaredLength) {
        grid.cellSize = {cellSizeX, cellSizeY};
    } else {
        cellSizeX = grid.cellSize.x;
        cellSizeY = grid.cellSize.y;
    }
    m_ParentRect->size = {cellSizeX, cellSizeY}; // the window shows one tile
    m_ScrollView->horizontal = horizontalList;
    m_ScrollView->vertical = !horizontalList;
    if (SquaredLength(grid.spacing) < kUnsetSquaredLength) {
        grid.spacing = horizontalList ? Vec2{spacing, 0.0f} : Vec2{0.0f, spacing};
    } else if (const float gridSpacing = horizontalList ? grid.spacing.x : grid.spacing.y;
               gridSpacing != 0.0f) {
        spacing = gridSpacing;
    }
    grid.startAxis = horizontalList ? GridAxis::Vertical : GridAxis::Horizontal;
    grid.constraint = horizontalList ? GridConstraint::FixedRowCount : GridConstraint::FixedColumnCount;
    grid.constraintCount = 1;
    const float cell = horizontalList ? cellSizeX : cellSizeY;
    // Half the distance between neighbouring tile centres: a column with cell height 288 and
    // spacing -50 gives 238 / 2 = 119.
    currentCharCheckTemp = (cell + spacing) * 0.5f;
}

void ScrollListManager::Resize(Vec2 cell, float newSpacing) {
    cellSizeX = cell.x;
    cellSizeY = cell.y;
    spacing = newSpacing;
    if (m_Grid == nullptr) {
        return; // not set up yet: the set-up takes the new sizes
    }
    // The grid must take the new values before ArrangeGrid runs, which would otherwise copy the
    // old cell size back over the fields.
    m_Grid->cellSize = cell;
    m_Grid->spacing = horizontalList ? Vec2{spacing, 0.0f} : Vec2{0.0f, spacing};
    ArrangeGrid();
    BuildSnapPoints();
    if (TileCount() > 0) {
        SetNewPos(currentCharacter);
    }
}

// Snap points run from the largest list position downwards, one pitch apart. A column of three
// 288-high tiles with spacing -50 is 764 long, so they lie at 382 - 144 = 238, then 0 and -238.
void ScrollListManager::BuildSnapPoints() {
    const int n = TileCount();
    const float cell = horizontalList ? cellSizeX : cellSizeY;
    const float length = cell * static_cast<float>(n) + spacing * static_cast<float>(n - 1);
    m_ListRect->size = horizontalList ? Vec2{length, cellSizeY} : Vec2{cellSizeX, length};
    snapPositions.clear();
    if (n == 0) {
        return;
    }
    const float readBack = horizontalList ? m_ListRect->size.x : m_ListRect->size.y;
    snapPositions.push_back(readBack * 0.5f - cell * 0.5f);
    SetTileScale(0, focusedElementScale);
    for (int k = 1; k < n; ++k) {
        snapPositions.push_back(snapPositions.back() - (cell + spacing));
        SetTileScale(k, unfocusedElementsScale);
    }
}

// Jumps straight to the tile. `num` must be a valid tile index and the snap points must be built;
// neither is checked here, so callers skip an empty list.
void ScrollListManager::SetNewPos(int num) {
    const float snap = snapPositions[static_cast<size_t>(SnapOfTile(num))];
    newLerpPosition = horizontalList ? Vec3{snap, 0.0f, 0.0f} : Vec3{0.0f, snap, 0.0f};
    currentCharacter = num;
    SetListPosition(newLerpPosition);
    lerping = true; // already there: the next update ends the glide and settles the other tiles
}

// With snap points 238, 0 and -238 and a half pitch of 119, the first window is above 118 up to
// 357 and the second above -120 up to 119. A position of 118.5 is in both and gives index 0; 400
// is in none.
std::optional<int> ScrollListManager::SnapWindowAt(float position) const {
    const float half = currentCharCheckTemp;
    // Neighbouring windows overlap by one unit; the scan order gives the lower snap index there.
    for (size_t i = 0; i < snapPositions.size(); ++i) {
        if (position > snapPositions[i] - half - 1.0f && position <= snapPositions[i] + half) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void ScrollListManager::SetLerpPositionToClosestSnapPoint() {
    GlideToWindowAt(AlongList(ListPosition()));
}

// Only the target is set here; the strip itself does not move yet. The current tile changes at
// once, before the glide arrives.
void ScrollListManager::GlideToWindowAt(float position) {
    const std::optional<int> i = SnapWindowAt(position);
    if (!i) {
        return;
    }
    const float snap = snapPositions[static_cast<size_t>(*i)];
    newLerpPosition = horizontalList ? Vec3{snap, 0.0f, 0.0f} : Vec3{0.0f, snap, 0.0f};
    currentCharacter = TileOfSnap(*i);
    lerping = true;
}

// Between no windows, as when the strip is dragged past an end, the current tile stays as it was.
void ScrollListManager::SetCurrentCharacter() {
    if (const std::optional<int> i = SnapWindowAt(AlongList(ListPosition()))) {
        currentCharacter = TileOfSnap(*i);
    }
}

// The largest list position shows the first tile in a row but the last in a column: of three
// tiles, snap 0 is tile 2. The reversal undoes itself, so SnapOfTile uses the same formula.
int ScrollListManager::TileOfSnap(int i) const {
    return horizontalList ? i : TileCount() - 1 - i;
}
int ScrollListManager::SnapOfTile(int c) const {
    return horizontalList ? c : TileCount() - 1 - c;
}

Vec3 ScrollListManager::ListPosition() const {
    return {m_ListRect->position.x, m_ListRect->position.y, Owner().GetTransform().localPosition.z};
}

// Writes back the same split that ListPosition reads, so a position taken from one can be handed
// to the other unchanged.
void ScrollListManager::SetListPosition(Vec3 position) const {
    m_ListRect->position = {position.x, position.y};
    Owner().GetTransform().localPosition.z = position.z;
}

void ScrollListManager::SetTileScale(int tile, float scale) const {
    listOfCharacters[static_cast<size_t>(tile)]->GetTransform().localScale = {scale, scale, 1.0f};
}

} // namespace quillory
