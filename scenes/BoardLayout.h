// Where the board's canvas and controls go for a given screen, worked out from its size alone.
// The controls come in four groups, each a block of buttons along one edge: a group on the left or
// right is one or more columns the screen's height, a group on the top or bottom one or more rows
// between the side groups. Of the ways the groups may be spread over the edges, the layout takes
// the one that leaves the largest canvas: the canvas keeps its own aspect ratio, centred in the
// rectangle the groups leave free, so no control ever lies over the picture. Every button is at
// least a ninth of the screen's shorter side and at least 48 pixels. All rectangles are screen
// pixels with the origin at the bottom left.
#pragma once

#include <array>

#include "scenes/UiBuilder.h"

namespace quillory {

// The groups, each counted from its first button: home then the tools; the camera, music, theme,
// clear, redo and undo buttons; the brush preview, the sizes and the bucket; the colours.
enum class BoardGroup { Tools, Actions, Sizes, Colours };
enum class BoardEdge { Left, Right, Top, Bottom };

struct BoardCounts {
    int tools = 8;
    int actions = 6;
    int sizes = 6;
    int colours = 12;
};

class BoardLayout {
public:
    BoardLayout(float width, float height, BoardCounts counts, float canvasAspect);

    float Width() const { return width_; }
    float Height() const { return height_; }
    float Button() const { return button_; }
    float Gap() const { return gap_; }
    // Where the canvas shows: whole pixels, the canvas's aspect ratio to within a pixel.
    RectF Canvas() const { return canvas_; }
    BoardEdge EdgeOf(BoardGroup group) const { return blocks_[Index(group)].edge; }
    // Button i of a group, and the panel behind the group.
    Placement Slot(BoardGroup group, int index) const;
    Placement Panel(BoardGroup group) const;
    // A picker's choice i of count, in rows along the bottom of the canvas; and its panel.
    Placement Choice(int index, int count) const;
    Placement PickerPanel(int count) const;

private:
    // One group's block: its edge, how many lines (columns or rows) it takes, how many buttons a
    // line holds, and the corner of its first button.
    struct Block {
        BoardEdge edge = BoardEdge::Left;
        int count = 0;
        int lines = 1;
        int perLine = 1;
        float x = 0.0f;
        float y = 0.0f;
    };
    using Blocks = std::array<Block, 4>;
    // How thick the bands at the two ends of an axis are; negative when a group does not fit.
    struct Bands {
        float low = 0.0f;
        float high = 0.0f;
    };
    enum class BandKind { Sides, Rows };

    // Takes the spread with the largest canvas at the current button size; returns its area.
    float Choose(BoardCounts counts);
    static size_t Index(BoardGroup group) { return static_cast<size_t>(group); }
    // Places every block for the given edges; returns the free rectangle, or an empty one when a
    // group does not fit.
    RectF Arrange(Blocks& blocks) const;
    // Places the groups of the side edges (or of the top and bottom) in lines across `span` from
    // `start`, stacked inward from their edges.
    Bands Stack(Blocks& blocks, BandKind kind, float start, float span) const;
    RectF Fit(RectF free) const;
    int Fitting(float length) const;
    RectF BlockRect(const Block& block) const;
    int ChoicesPerRow(int count) const;

    float width_;
    float height_;
    float aspect_;
    float button_;
    float gap_ = 0.0f;
    Blocks blocks_{};
    RectF canvas_{};
};

} // namespace quillory
