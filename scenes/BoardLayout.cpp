#include "scenes/BoardLayout.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

constexpr float kMinButton = 48.0f;     // pixels: a small child's fingertip
constexpr float kButtonShare = 9.0f;    // a button is at least the shorter side over this
constexpr float kGapShare = 0.09f;      // of a button: eight buttons and their gaps fit in nine
constexpr float kMinGap = 4.0f;         // pixels
constexpr float kLeastCanvas = 0.25f;   // of the screen's area, with buttons of the full size
constexpr float kSmallestButton = 8.0f; // pixels: below the minimum, on screens too small for it
constexpr float kClearlyMore = 1.05f;   // of the canvas's area

bool IsSide(BoardEdge edge) {
    return edge == BoardEdge::Left || edge == BoardEdge::Right;
}

int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// The edges each group may take, the usual one first: on a tie the earlier spread wins, so the
// tools stay on the left and the colours along the bottom whenever that costs the canvas nothing.
constexpr std::array<BoardEdge, 2> kToolEdges{BoardEdge::Left, BoardEdge::Top};
constexpr std::array<BoardEdge, 4> kActionEdges{BoardEdge::Top, BoardEdge::Left, BoardEdge::Right,
                                                BoardEdge::Bottom};
constexpr std::array<BoardEdge, 3> kSizeEdges{BoardEdge::Right, BoardEdge::Bottom, BoardEdge::Left};
constexpr std::array<BoardEdge, 3> kColourEdges{BoardEdge::Bottom, BoardEdge::Right, BoardEdge::Top};

} // namespace

BoardLayout::BoardLayout(float width, float height, BoardCounts counts, float canvasAspect)
    : width_(std::max(1.0f, width)), height_(std::max(1.0f, height)), aspect_(canvasAspect),
      button_(std::max(kMinButton, std::ceil(std::min(width_, height_) / kButtonShare))) {
    // A screen too small for full-size buttons (a test's thumbnail window) gets smaller ones, so
    // that every control has a place of its own and the canvas stays worth painting on.
    for (;;) {
        gap_ = std::max(kMinGap, std::floor(button_ * kGapShare));
        if (Choose(counts) >= kLeastCanvas * width_ * height_ || button_ <= kSmallestButton) {
            return;
        }
        button_ = std::max(kSmallestButton, std::floor(button_ * 0.85f));
    }
}

float BoardLayout::Choose(BoardCounts counts) {
    const std::array<int, 4> sizes{counts.tools, counts.actions, counts.sizes, counts.colours};
    float best = 0.0f;
    for (BoardEdge tools : kToolEdges) {
        for (BoardEdge actions : kActionEdges) {
            for (BoardEdge brushes : kSizeEdges) {
                for (BoardEdge colours : kColourEdges) {
                    Blocks blocks{};
                    const std::array<BoardEdge, 4> edges{tools, actions, brushes, colours};
                    for (size_t i = 0; i < blocks.size(); ++i) {
                        blocks[i].edge = edges[i];
                        blocks[i].count = std::max(1, sizes[i]);
                    }
                    const RectF free = Arrange(blocks);
                    const RectF canvas = Fit(free);
                    const float area = canvas.width * canvas.height;
                    // Another spread must give clearly more canvas to win over the usual one.
                    if (area > best * kClearlyMore) {
                        best = area;
                        blocks_ = blocks;
                        canvas_ = canvas;
                    }
                }
            }
        }
    }
    return best;
}

int BoardLayout::Fitting(float length) const {
    return static_cast<int>(std::floor((length - gap_) / (button_ + gap_)));
}

BoardLayout::Bands BoardLayout::Stack(Blocks& blocks, BandKind kind, float start, float span) const {
    const bool sides = kind == BandKind::Sides;
    const float unit = button_ + gap_;
    const float across = sides ? width_ : height_;
    const int fits = Fitting(span);
    float low = 0.0f; // the left or bottom band, from the screen's edge in
    float high = 0.0f;
    for (Block& block : blocks) {
        if (IsSide(block.edge) != sides) {
            continue;
        }
        if (fits < 1) {
            return {-1.0f, -1.0f};
        }
        block.lines = CeilDiv(block.count, fits);
        block.perLine = CeilDiv(block.count, block.lines);
        const float thickness = static_cast<float>(block.lines) * unit;
        const float length = static_cast<float>(block.perLine) * unit - gap_;
        const float along = start + (span - length) * 0.5f;
        const bool atLow = block.edge == BoardEdge::Left || block.edge == BoardEdge::Bottom;
        const float from = atLow ? gap_ + low : across - gap_ - high - (thickness - gap_);
        (atLow ? low : high) += thickness;
        block.x = sides ? from : along;
        block.y = sides ? along : from;
    }
    // A band with buttons keeps a gap between them and the canvas.
    return {low > 0.0f ? low + gap_ : 0.0f, high > 0.0f ? high + gap_ : 0.0f};
}

RectF BoardLayout::Arrange(Blocks& blocks) const {
    // The side groups first, columns the screen's height; then the rows between them.
    const Bands sides = Stack(blocks, BandKind::Sides, 0.0f, height_);
    const float middle = width_ - sides.low - sides.high;
    if (sides.low < 0.0f || middle <= 0.0f) {
        return {};
    }
    const Bands rows = Stack(blocks, BandKind::Rows, sides.low, middle);
    const float free = height_ - rows.low - rows.high;
    if (rows.low < 0.0f || free <= 0.0f) {
        return {};
    }
    return {sides.low, rows.low, middle, free};
}

RectF BoardLayout::Fit(RectF free) const {
    // Whole pixels inside the free rectangle, so the canvas is drawn without a blurred edge.
    const float left = std::ceil(free.x);
    const float bottom = std::ceil(free.y);
    const float across = std::floor(free.x + free.width) - left;
    const float up = std::floor(free.y + free.height) - bottom;
    if (across < 1.0f || up < 1.0f || aspect_ <= 0.0f) {
        return {};
    }
    float height = std::floor(std::min(up, across / aspect_));
    float width = std::min(across, std::round(height * aspect_));
    if (width < 1.0f || height < 1.0f) {
        return {};
    }
    return {left + std::floor((across - width) * 0.5f), bottom + std::floor((up - height) * 0.5f), width,
            height};
}

RectF BoardLayout::BlockRect(const Block& block) const {
    const float unit = button_ + gap_;
    const int columns = IsSide(block.edge) ? block.lines : block.perLine;
    const int rows = IsSide(block.edge) ? block.perLine : block.lines;
    return {block.x, block.y, static_cast<float>(columns) * unit - gap_,
            static_cast<float>(rows) * unit - gap_};
}

Placement BoardLayout::Slot(BoardGroup group, int index) const {
    const Block& block = blocks_[Index(group)];
    const float unit = button_ + gap_;
    // Side groups fill their columns from the top; the others fill their rows from the left.
    const int line = index / block.perLine;
    const int along = index % block.perLine;
    const int column = IsSide(block.edge) ? line : along;
    const int rowFromTop = IsSide(block.edge) ? along : line;
    const int rows = IsSide(block.edge) ? block.perLine : block.lines;
    const float x = block.x + static_cast<float>(column) * unit;
    const float y = block.y + static_cast<float>(rows - 1 - rowFromTop) * unit;
    return {{0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, {button_, button_}};
}

Placement BoardLayout::Panel(BoardGroup group) const {
    const RectF rect = BlockRect(blocks_[Index(group)]);
    const float margin = gap_ * 0.5f;
    return {{0.0f, 0.0f},
            {0.0f, 0.0f},
            {rect.x - margin, rect.y - margin},
            {rect.width + 2.0f * margin, rect.height + 2.0f * margin}};
}

int BoardLayout::ChoicesPerRow(int count) const {
    return std::max(1, std::min(count, Fitting(canvas_.width)));
}

Placement BoardLayout::Choice(int index, int count) const {
    const float unit = button_ + gap_;
    const int perRow = ChoicesPerRow(count);
    const int rows = CeilDiv(count, perRow);
    const int row = index / perRow;
    const int column = index % perRow;
    const int inRow = std::min(perRow, count - row * perRow);
    const float rowWidth = static_cast<float>(inRow) * unit - gap_;
    const float x = canvas_.x + (canvas_.width - rowWidth) * 0.5f + static_cast<float>(column) * unit;
    const float y = canvas_.y + gap_ + static_cast<float>(rows - 1 - row) * unit;
    return {{0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, {button_, button_}};
}

Placement BoardLayout::PickerPanel(int count) const {
    const float unit = button_ + gap_;
    const int perRow = ChoicesPerRow(count);
    const int rows = CeilDiv(count, perRow);
    const float w = static_cast<float>(perRow) * unit + gap_;
    const float h = static_cast<float>(rows) * unit + gap_;
    return {{0.0f, 0.0f},
            {0.0f, 0.0f},
            {canvas_.x + (canvas_.width - w) * 0.5f, canvas_.y + gap_ * 0.5f},
            {w, h}};
}

} // namespace quillory
