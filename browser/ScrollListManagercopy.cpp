#include "browser/ScrollListManagercopy.h"

namespace quillory {

namespace {

// The unfocused scale equals the focused one (1.2): every computed scale falls back to it.
constexpr float kSpacing = 100.0f;
constexpr float kEveryTileScale = 1.2f;

} // namespace

ScrollListManagercopy::ScrollListManagercopy()
    : ScrollListManager(Variant{.spacing = kSpacing, .unfocusedElementsScale = kEveryTileScale}) {}

} // namespace quillory
