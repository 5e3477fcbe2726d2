// Presses the board did not begin never paint: a finger that slides on from a button, one that was
// already down when the board came up, and the second tap of the double tap that opened it. Each
// case checks the canvas bytes and the history.
#include <gtest/gtest.h>

#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

using Probe = ColoringBookManagerProbe;
constexpr ByteColor kWhitePixel{255, 255, 255, 255};

bool AllWhite(const BoardHarness& h) {
    return h.Count(kWhitePixel) == h.Board().CanvasWidth() * h.Board().CanvasHeight();
}

struct SlideCase {
    const char* name;
    Probe::DrawMode tool;
    bool bucket;
};

void PrintTo(const SlideCase& c, std::ostream* out) {
    *out << c.name;
}

class SlideFromAButton : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlideFromAButton, NeverPaintsNorJoinsThePreviousStrokeNorRecords) {
    BoardHarness h;
    Probe::SetTool(h.Board(), GetParam().tool);
    h.Tap(600.5f, 300.5f); // a stroke whose end a slip used to join with a line
    Probe::SetBucket(h.Board(), GetParam().bucket);
    const std::vector<uint8_t> before = h.Canvas();
    h.Press(20.0f, 556.0f); // on the blocker in the top-left corner
    h.Move(100.5f, 500.5f);
    h.Move(300.5f, 200.5f);
    h.Release();
    h.Idle(2);
    EXPECT_EQ(h.Canvas(), before);
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2) << "only the first tap is in the history";
}

INSTANTIATE_TEST_SUITE_P(Tools, SlideFromAButton,
                         ::testing::Values(SlideCase{"pencil", Probe::DrawMode::Pencil, false},
                                           SlideCase{"pencil_bucket", Probe::DrawMode::Pencil, true},
                                           SlideCase{"sticker", Probe::DrawMode::Sticker, false},
                                           SlideCase{"spray", Probe::DrawMode::Spray, false}),
                         [](const ::testing::TestParamInfo<SlideCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(Slips, ADragOutOverAButtonAndBackStillPaintsAndJoins) {
    BoardHarness h;
    Probe::SetBrushSize(h.Board(), 2);
    h.Press(100.5f, 500.5f);
    h.Move(20.0f, 556.0f); // over the blocker: painting pauses
    h.Move(200.5f, 500.5f);
    h.Release();
    EXPECT_NE(h.Pixel(150, 500), kWhitePixel) << "the way back joins the last board position";
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2);
}

TEST(Slips, APressBegunInTheSceneBeforeNeverPaints) {
    BoardHarness h(BoardOptions::InMenu());
    h.Press(300.5f, 300.5f);
    h.OpenBoardNow(); // the finger is still down when the board comes up
    h.Move(310.5f, 300.5f);
    h.Move(400.5f, 250.5f);
    h.Release();
    h.Idle(30);
    EXPECT_TRUE(AllWhite(h));
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 1);
    h.Tap(300.5f, 300.5f);
    EXPECT_FALSE(AllWhite(h)) << "a new press on the board paints";
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2);
}

// The board comes up at the end of the frame of the tap's release; its frame k is k frames later.
class SecondTap : public ::testing::TestWithParam<int> {};

TEST_P(SecondTap, WithinThreeHundredMillisecondsOfTheOpeningTapPaintsNothing) {
    BoardHarness h(BoardOptions::InMenu());
    h.Tap(300.5f, 300.5f);
    ASSERT_TRUE(h.BoardOpen()) << "the tap opened the board";
    h.Idle(GetParam() - 1);
    h.Press(300.5f, 300.5f);
    h.Move(320.5f, 300.5f);
    h.Release();
    EXPECT_TRUE(AllWhite(h)) << "tap " << GetParam() << " frames after the opening one";
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 1);
}

INSTANTIATE_TEST_SUITE_P(FramesLater, SecondTap, ::testing::Range(1, 19));

TEST(Slips, ATapNineteenFramesAfterTheOpeningTapPaints) {
    BoardHarness h(BoardOptions::InMenu());
    h.Tap(300.5f, 300.5f);
    h.Idle(18);
    h.Tap(300.5f, 300.5f);
    EXPECT_EQ(h.Pixel(300, 300), (ByteColor{255, 0, 0, 255}));
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2);
}

TEST(Slips, AfterATapOnAButtonTheNextTapPaintsHoweverSoon) {
    BoardHarness h(BoardOptions::InMenu());
    h.Tap(300.5f, 300.5f);
    h.Tap(20.0f, 556.0f); // the blocker: no longer a double tap
    h.Tap(300.5f, 300.5f);
    EXPECT_EQ(h.Pixel(300, 300), (ByteColor{255, 0, 0, 255}));
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2);
}

} // namespace
} // namespace quillory::testing
