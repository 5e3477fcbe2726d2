#include "scenes/BoardLayout.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {
constexpr float kButtonShare = 0.105f; // of the shorter side: just above the tenth that is the minimum
constexpr float kGapShare = 0.14f;     // of a button
} // namespace

BoardLayout::BoardLayout(float width, float height, int colourCount)
    : width_(width), button_(std::min(width, height) * kButtonShare), gap_(button_ * kGapShare),
      colourCount_(colourCount) {
    coloursPerRow_ = std::max(1, PerRow(width_ - 2.0f * (button_ + 3.0f * gap_)));
    colourRows_ = (colourCount_ + coloursPerRow_ - 1) / coloursPerRow_;
}

int BoardLayout::PerRow(float available) const {
    return static_cast<int>(std::floor((available - gap_) / (button_ + gap_)));
}

Placement BoardLayout::Left(int slot) const {
    const float y = -gap_ * 1.5f - static_cast<float>(slot) * (button_ + gap_);
    return {{0.0f, 1.0f}, {0.0f, 1.0f}, {gap_ * 1.5f, y}, {button_, button_}};
}

Placement BoardLayout::Right(int slot) const {
    const float y = -gap_ * 1.5f - static_cast<float>(slot) * (button_ + gap_);
    return {{1.0f, 1.0f}, {1.0f, 1.0f}, {-gap_ * 1.5f, y}, {button_, button_}};
}

Placement BoardLayout::Top(int slot) const {
    const float x = -(button_ + gap_ * 4.5f) - static_cast<float>(slot) * (button_ + gap_);
    return {{1.0f, 1.0f}, {1.0f, 1.0f}, {x, -gap_ * 1.5f}, {button_, button_}};
}

Placement BoardLayout::Colour(int index) const {
    const int row = index / coloursPerRow_;
    const int column = index % coloursPerRow_;
    const int inRow = std::min(coloursPerRow_, colourCount_ - row * coloursPerRow_);
    const float rowWidth = static_cast<float>(inRow) * (button_ + gap_) - gap_;
    const float x = -rowWidth * 0.5f + static_cast<float>(column) * (button_ + gap_);
    const float y = gap_ * 1.5f + static_cast<float>(colourRows_ - 1 - row) * (button_ + gap_);
    return {{0.5f, 0.0f}, {0.0f, 0.0f}, {x, y}, {button_, button_}};
}

Placement BoardLayout::LeftPanel(int slots) const {
    const float h = static_cast<float>(slots) * (button_ + gap_) + gap_;
    return {{0.0f, 1.0f}, {0.0f, 1.0f}, {gap_ * 0.5f, -gap_ * 0.5f}, {button_ + 2.0f * gap_, h}};
}

Placement BoardLayout::RightPanel(int slots) const {
    const float h = static_cast<float>(slots) * (button_ + gap_) + gap_;
    return {{1.0f, 1.0f}, {1.0f, 1.0f}, {-gap_ * 0.5f, -gap_ * 0.5f}, {button_ + 2.0f * gap_, h}};
}

Placement BoardLayout::TopPanel(int slots) const {
    const float w = static_cast<float>(slots) * (button_ + gap_) + gap_;
    return {{1.0f, 1.0f}, {1.0f, 1.0f}, {-(button_ + gap_ * 3.5f), -gap_ * 0.5f}, {w, button_ + 2.0f * gap_}};
}

Placement BoardLayout::BottomPanel() const {
    const int inRow = std::min(coloursPerRow_, colourCount_);
    const float w = static_cast<float>(inRow) * (button_ + gap_) + gap_;
    const float h = static_cast<float>(colourRows_) * (button_ + gap_) + gap_;
    return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, gap_ * 0.5f}, {w, h}};
}

Placement BoardLayout::Choice(int index, int count) const {
    const int perRow = std::max(1, std::min(count, PerRow(width_ - 2.0f * (button_ + 3.0f * gap_))));
    const int rows = (count + perRow - 1) / perRow;
    const int row = index / perRow;
    const int column = index % perRow;
    const int inRow = std::min(perRow, count - row * perRow);
    const float rowWidth = static_cast<float>(inRow) * (button_ + gap_) - gap_;
    const float bottom = gap_ * 2.5f + static_cast<float>(colourRows_) * (button_ + gap_);
    const float x = -rowWidth * 0.5f + static_cast<float>(column) * (button_ + gap_);
    const float y = bottom + static_cast<float>(rows - 1 - row) * (button_ + gap_);
    return {{0.5f, 0.0f}, {0.0f, 0.0f}, {x, y}, {button_, button_}};
}

Placement BoardLayout::PickerPanel(int count) const {
    const int perRow = std::max(1, std::min(count, PerRow(width_ - 2.0f * (button_ + 3.0f * gap_))));
    const int rows = (count + perRow - 1) / perRow;
    const float w = static_cast<float>(perRow) * (button_ + gap_) + gap_;
    const float h = static_cast<float>(rows) * (button_ + gap_) + gap_;
    const float bottom = gap_ * 1.5f + static_cast<float>(colourRows_) * (button_ + gap_);
    return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, bottom}, {w, h}};
}

} // namespace quillory
