// Where the board's controls go for a given screen: tools down the left, sizes, the bucket and
// the preview down the right, the other controls along the top, colours along the bottom (in two
// rows when one does not fit), pickers above the colours. No button is smaller than a tenth of
// the screen's shorter side.
#pragma once

#include <vector>

#include "scenes/UiBuilder.h"

namespace quillory {

class BoardLayout {
public:
    BoardLayout(float width, float height, int colourCount);

    float Button() const { return button_; }
    float Gap() const { return gap_; }
    // Slot i of the left and right strips, counted from the top.
    Placement Left(int slot) const;
    Placement Right(int slot) const;
    // Slot i of the top bar, counted from its right end (next to the right strip).
    Placement Top(int slot) const;
    // Colour i along the bottom, and the panels behind each group.
    Placement Colour(int index) const;
    Placement LeftPanel(int slots) const;
    Placement RightPanel(int slots) const;
    Placement TopPanel(int slots) const;
    Placement BottomPanel() const;
    // A picker's choice i, in rows just above the colours; and its panel.
    Placement Choice(int index, int count) const;
    Placement PickerPanel(int count) const;

private:
    int PerRow(float available) const;

    float width_;
    float button_;
    float gap_;
    int colourCount_;
    int colourRows_;
    int coloursPerRow_;
};

} // namespace quillory
