// Undo and redo: the worked sequence as a table, the buttons' states, and the memory budget.
#include <gtest/gtest.h>
#include <map>

#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

using Probe = ColoringBookManagerProbe;

enum class Action { StrokeA, StrokeB, StrokeC, Undo, Redo, Clear };

struct Step {
    Action action;
    int snapshots;
    int redoIndex;
    const char* canvas; // which picture the canvas shows: "S0" (white), "A", "AB", "AC", "white"
    bool undoOn;
    bool redoOn;
};

TEST(History, WorkedSequenceOfStrokesUndoRedoAndClear) {
    BoardHarness h;
    const auto white = h.Canvas();
    std::map<std::string, std::vector<uint8_t>> pictures{{"S0", white}, {"white", white}};
    const std::vector<Step> steps{
        {Action::StrokeA, 2, 0, "A", true, false},   {Action::StrokeB, 3, 0, "AB", true, false},
        {Action::Undo, 3, 1, "A", true, true},       {Action::Undo, 3, 2, "S0", false, true},
        {Action::Redo, 3, 1, "A", true, true},       {Action::StrokeC, 3, 0, "AC", true, false},
        {Action::Clear, 3, 0, "white", true, false}, {Action::Undo, 3, 1, "A", true, true},
        {Action::Redo, 3, 0, "AC", true, false},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        switch (step.action) {
        case Action::StrokeA:
            h.Stroke(100.5f, 100.5f, 300.5f, 100.5f, 5);
            pictures["A"] = h.Canvas();
            break;
        case Action::StrokeB:
            h.Stroke(100.5f, 300.5f, 300.5f, 300.5f, 5);
            pictures["AB"] = h.Canvas();
            break;
        case Action::StrokeC:
            h.Stroke(600.5f, 400.5f, 800.5f, 400.5f, 5);
            pictures["AC"] = h.Canvas();
            break;
        case Action::Undo:
            h.Board().OnUndoButtonClicked();
            break;
        case Action::Redo:
            h.Board().OnRedoButtonClicked();
            break;
        case Action::Clear:
            h.Board().OnClearButtonClicked();
            break;
        }
        EXPECT_EQ(Probe::SnapshotCount(h.Board()), step.snapshots);
        EXPECT_EQ(Probe::RedoIndex(h.Board()), step.redoIndex);
        EXPECT_TRUE(h.Canvas() == pictures.at(step.canvas)) << "canvas should show " << step.canvas;
        EXPECT_EQ(h.UndoButton().interactable, step.undoOn);
        EXPECT_EQ(h.RedoButton().interactable, step.redoOn);
    }
    EXPECT_NE(pictures.at("A"), pictures.at("AB"));
}

TEST(History, UndoAndRedoRightAfterSetUpChangeNothing) {
    BoardHarness h;
    const auto start = h.Canvas();
    h.Board().OnUndoButtonClicked();
    h.Board().OnRedoButtonClicked();
    EXPECT_EQ(h.Canvas(), start);
    EXPECT_EQ(Probe::RedoIndex(h.Board()), 0);
}

TEST(History, UndoUploadsAtOnce) {
    BoardHarness h;
    h.Tap(100.5f, 100.5f);
    const auto& tex = Probe::CanvasTexture(h.Board());
    const uint64_t before = tex->Version();
    h.Board().OnUndoButtonClicked();
    EXPECT_GT(tex->Version(), before);
    EXPECT_TRUE(std::equal(tex->Bytes().begin(), tex->Bytes().end(), h.Board().Canvas().begin()));
}

TEST(History, BudgetDropsTheOldestSnapshotsAndKeepsTheButtonsTrue) {
    // Random-looking strokes compress badly enough that a tiny budget holds only a few snapshots.
    BoardHarness h(BoardOptions::HistoryBudget(1));
    const auto white = h.Canvas();
    for (int i = 0; i < 5; ++i) {
        h.Stroke(100.5f + 40.0f * static_cast<float>(i), 100.5f, 120.5f + 40.0f * static_cast<float>(i),
                 300.5f, 4);
    }
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 1) << "only the current snapshot survives a budget of 1 byte";
    EXPECT_FALSE(h.UndoButton().interactable);
    const auto now = h.Canvas();
    ASSERT_NE(now, white) << "the strokes painted";
    h.Board().OnUndoButtonClicked();
    EXPECT_EQ(h.Canvas(), now);
}

// A fill writes far from where the finger is: its snapshot must take every tile of its region, and
// an undo must give every one of them back.
TEST(History, ABucketFillIsRecordedAndUndoneWhole) {
    BoardHarness h;
    h.Stroke(100.5f, 100.5f, 300.5f, 300.5f, 5);
    const auto stroke = h.Canvas();
    h.Board().SetPaintBucketMode(true);
    h.Tap(600.5f, 400.5f); // the white around the stroke: nearly the whole sheet
    const auto filled = h.Canvas();
    ASSERT_NE(filled, stroke);
    EXPECT_EQ(Probe::Snapshot(h.Board(), 2), filled);
    h.Board().OnUndoButtonClicked();
    EXPECT_EQ(h.Canvas(), stroke);
    h.Board().OnRedoButtonClicked();
    EXPECT_EQ(h.Canvas(), filled);
}

// A clear in the middle of a stroke changes the whole canvas between two dabs: the stroke's
// snapshot must hold all of it, and the next one's too.
TEST(History, AClearInTheMiddleOfAStrokeIsInItsSnapshot) {
    BoardHarness h;
    const auto white = h.Canvas();
    h.Press(700.5f, 100.5f);
    h.Move(900.5f, 150.5f);
    h.Board().OnClearButtonClicked();
    h.Move(950.5f, 300.5f);
    h.Release();
    h.Stroke(100.5f, 400.5f, 200.5f, 450.5f, 4);
    ASSERT_NE(h.Canvas(), white) << "the strokes painted";
    EXPECT_EQ(Probe::Snapshot(h.Board(), Probe::SnapshotCount(h.Board()) - 1), h.Canvas());
    while (h.UndoButton().interactable) {
        h.Board().OnUndoButtonClicked();
    }
    EXPECT_EQ(h.Canvas(), white);
}

} // namespace
} // namespace quillory::testing
