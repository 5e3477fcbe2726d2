// A held frame that carries every position the pointer passed: the line stage runs through each,
// so a fast zig-zag keeps its corners, for the tools that draw lines.
#include <gtest/gtest.h>

#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

using Probe = ColoringBookManagerProbe;
constexpr ByteColor kWhitePixel{255, 255, 255, 255};

struct SampleCase {
    const char* name;
    Probe::DrawMode tool;
    bool bucket;
    bool keepsCorner; // whether the corner passed within the frame is painted
};

void PrintTo(const SampleCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameSamples : public ::testing::TestWithParam<SampleCase> {};

// One frame goes from (100, 100) up to the corner (200, 300) and down to (300, 100): the corner
// and the middle of the first leg are only painted when the line stage ran through the corner.
TEST_P(FrameSamples, AZigZagWithinOneFrameKeepsItsCorner) {
    BoardHarness h;
    Probe::SetTool(h.Board(), GetParam().tool);
    Probe::SetBrushSize(h.Board(), 2);
    Probe::SetBucket(h.Board(), GetParam().bucket);
    h.Press(100.5f, 100.5f);
    h.MoveThrough({{200.5f, 300.5f}}, 300.5f, 100.5f);
    h.Release();
    EXPECT_EQ(h.Pixel(200, 300) != kWhitePixel, GetParam().keepsCorner) << "the corner";
    EXPECT_EQ(h.Pixel(150, 200) != kWhitePixel, GetParam().keepsCorner) << "the first leg";
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FrameSamples,
    ::testing::Values(SampleCase{"pencil", Probe::DrawMode::Pencil, false, true},
                      SampleCase{"marker", Probe::DrawMode::Marker, false, true},
                      SampleCase{"magic", Probe::DrawMode::Magic, false, true},
                      SampleCase{"sticker_has_no_line", Probe::DrawMode::Sticker, false, false}),
    [](const ::testing::TestParamInfo<SampleCase>& p) { return std::string(p.param.name); });

TEST(FrameSamples, TheSamePathOverSeveralFramesGivesTheSameCanvas) {
    // One frame through the corners paints what a frame per corner does. The marker blends once
    // per dab, so a dab more or less anywhere shows in the bytes.
    BoardHarness split;
    Probe::SetTool(split.Board(), Probe::DrawMode::Marker);
    Probe::SetBrushSize(split.Board(), 2);
    split.Press(100.5f, 100.5f);
    split.Move(200.5f, 300.5f);
    split.Move(300.5f, 100.5f);
    split.Move(400.5f, 300.5f);
    split.Release();
    BoardHarness joined;
    Probe::SetTool(joined.Board(), Probe::DrawMode::Marker);
    Probe::SetBrushSize(joined.Board(), 2);
    joined.Press(100.5f, 100.5f);
    joined.MoveThrough({{200.5f, 300.5f}, {300.5f, 100.5f}}, 400.5f, 300.5f);
    joined.Release();
    EXPECT_EQ(joined.Canvas(), split.Canvas());
}

TEST(FrameSamples, APositionOffTheBoardBreaksTheLine) {
    BoardHarness h;
    Probe::SetBrushSize(h.Board(), 2);
    h.Press(100.5f, 100.5f);
    h.MoveThrough({{-50.0f, 100.5f}, {200.5f, 300.5f}}, 300.5f, 100.5f);
    h.Release();
    EXPECT_EQ(h.Pixel(20, 100), kWhitePixel) << "nothing towards the position off the board";
    EXPECT_EQ(h.Pixel(150, 200), kWhitePixel) << "nothing across the gap";
    EXPECT_NE(h.Pixel(250, 200), kWhitePixel) << "the stroke goes on from where it came back";
}

} // namespace
} // namespace quillory::testing
