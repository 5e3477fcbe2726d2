// The board's creation set-up: canvas size and colour, the outline bytes, textures and material,
// the first snapshot and the buttons, and the once-per-frame upload.
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

using Probe = ColoringBookManagerProbe;

// Each test builds a new harness, whose constructor has already run one idle frame, so the board
// has started by the first check. The tests then compare the canvas, masks, snapshots, material
// and buttons, reading private state through the probe. The upload test uses the texture's
// Version() as a count of commits. AllBytes is also true for an empty range, so on its own it
// doesn't show that a buffer was filled.
bool AllBytes(std::span<const uint8_t> bytes, uint8_t value) {
    return std::all_of(bytes.begin(), bytes.end(), [value](uint8_t b) { return b == value; });
}

TEST(BoardSetup, BlankSheetIsWhite1024x576WithOneSnapshot) {
    BoardHarness h;
    ColoringBookManager& board = h.Board();
    EXPECT_EQ(board.CanvasWidth(), 1024);
    EXPECT_EQ(board.CanvasHeight(), 576);
    // 1024 * 576 pixels at 4 bytes each make 2359296. A wrong size ends the test here, before the
    // bytes are looked at.
    ASSERT_EQ(board.Canvas().size(), 2359296u);
    EXPECT_TRUE(AllBytes(board.Canvas(), 255));
    EXPECT_FALSE(Probe::UseLockArea(board));
    EXPECT_FALSE(Probe::HasMaskTex(board));
    EXPECT_TRUE(Probe::LockMask(board).empty());
    EXPECT_TRUE(Probe::MaskPixels(board).empty());
    EXPECT_EQ(Probe::SnapshotCount(board), 1);
    // The one snapshot is the white canvas itself, so there is no step to go back or forward to
    // and both buttons start disabled.
    EXPECT_EQ(Probe::Snapshot(board, 0), h.Canvas());
    EXPECT_FALSE(h.UndoButton().interactable);
    EXPECT_FALSE(h.RedoButton().interactable);

    const auto* renderer = board.Owner().Get<MeshRenderer>();
    EXPECT_EQ(renderer->sortingOrder, -99);
    const auto& tex = Probe::CanvasTexture(board);
    EXPECT_EQ(renderer->material->GetTexture("_MainTex"), tex);
    EXPECT_EQ(tex->Filter(), FilterMode::Point);
    EXPECT_EQ(tex->Wrap(), WrapMode::Clamp);
    EXPECT_FALSE(renderer->material->HasInput("_MaskTex")) << "a blank sheet keeps the scene's material";
}

TEST(BoardSetup, ColouringPageTakesTheOutlineSizeAndBytes) {
    std::vector<std::string> rows(6, std::string(8, '.'));
    rows[2] = "########";
    BoardHarness h(BoardOptions::Outline(OutlineFromRows(rows)));
    ColoringBookManager& board = h.Board();
    EXPECT_EQ(board.CanvasWidth(), 8);
    EXPECT_EQ(board.CanvasHeight(), 6);
    EXPECT_TRUE(AllBytes(board.Canvas(), 255));
    EXPECT_TRUE(Probe::UseLockArea(board));
    ASSERT_EQ(Probe::LockMask(board).size(), 8u * 6u * 4u);
    // The lock mask has the canvas's size but starts all zero. The outline's own bytes are kept in
    // a separate buffer, checked below.
    EXPECT_TRUE(AllBytes(Probe::LockMask(board), 0));
    // Row 2 from the top is canvas row 3 from the bottom: opaque black there, transparent elsewhere.
    const auto& mask = Probe::MaskPixels(board);
    ASSERT_EQ(mask.size(), 8u * 6u * 4u);
    for (int y = 0; y < 6; ++y) {
        // i is the byte offset of the row's first pixel and i + 3 its alpha: for y = 3, i is 96
        // and the alpha is byte 99.
        const size_t i = static_cast<size_t>(y * 8) * 4;
        EXPECT_EQ(mask[i + 3], y == 3 ? 255 : 0) << "row " << y;
    }
    const auto* renderer = board.Owner().Get<MeshRenderer>();
    // With an outline the renderer changes to the board's mask material, so the canvas texture has
    // to be bound on that one as well.
    EXPECT_EQ(renderer->material, board.maskTexMaterial);
    EXPECT_NE(renderer->material->GetTexture("_MaskTex"), nullptr);
    EXPECT_EQ(renderer->material->GetTexture("_MainTex"), Probe::CanvasTexture(board));
}

TEST(BoardSetup, MaterialWithoutMainTexLogsTheErrorOnceAndGoesOn) {
    BoardHarness h(BoardOptions::WithoutMainTex());
    const auto& lines = h.GetLog().lines;
    // The count compares whole lines, including the "error: " that RecordingLog puts in front, so
    // a second report would make it 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "error: Fatal error: Current shader doesn't have a property: '_MainTex'"),
              1);
    EXPECT_EQ(h.Board().Canvas().size(), 2359296u);
}

TEST(BoardSetup, AnOutlineIndexPastTheListOpensABlankSheet) {
    BoardHarness h;
    // The index is static, not part of one board: set after the harness has built its own board,
    // it applies to the one the reload creates.
    ColoringBookManager::maskTexIndex = 5; // the harness scene has no outline pictures
    h.GetEngine().LoadSceneNow(0);
    ColoringBookManager* board = h.GetEngine().GetServices().scenes->FindFirst<ColoringBookManager>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->CanvasWidth(), 1024);
    EXPECT_FALSE(Probe::UseLockArea(*board));
}

TEST(BoardUpload, OneCommitPerChangedFrameAndNoneWhenIdle) {
    BoardHarness h;
    const auto& tex = Probe::CanvasTexture(h.Board());
    h.Idle();
    // The version after start is the baseline, so the test doesn't depend on how many commits the
    // start itself made.
    const uint64_t idle = tex->Version();
    h.Idle(3);
    EXPECT_EQ(tex->Version(), idle) << "a frame without change uploads nothing";
    h.Press(100.5f, 100.5f); // a dab and a press: several changes, one upload
    EXPECT_EQ(tex->Version(), idle + 1);
    EXPECT_TRUE(std::equal(tex->Bytes().begin(), tex->Bytes().end(), h.Board().Canvas().begin()))
        << "after the frame the texture shows the whole canvas";
    // Ending the stroke changes no canvas byte, so neither this frame nor the idle ones may commit
    // again.
    h.Release();
    h.Idle(2);
    EXPECT_EQ(tex->Version(), idle + 1);
}

} // namespace
} // namespace quillory::testing
