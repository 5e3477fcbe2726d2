// What the JPEG holds: the drawn frame inside the rectangle, decoded back and compared with the
// frame within JPEG's small error. Four coloured quadrants catch a channel swap or a flipped row
// order; fractional rectangles are cut to whole pixels; the board's capture shows the watermark,
// and the screen a second later does not.
#include <algorithm>
#include <gtest/gtest.h>

#include "board/ScreenshotManager.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/JpegTestKit.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;
// A quarter's size in screen pixels; the sizes are even, so the quarters meet on whole pixels.
constexpr float kHalfWidth = kWidth / 2.0f;
constexpr float kHalfHeight = kHeight / 2.0f;
// JPEG at quality 75 stays within a few levels of flat colour away from the edges.
constexpr int kTolerance = 12;
constexpr int kEdgeMargin = 8;

// Red bottom-left, green bottom-right, blue top-left, yellow top-right, over a black background.
void Quadrants(SceneControl& scenes) {
    SceneObject& camera = scenes.CreateObject("Main Camera");
    camera.Add<Camera>().isMain = true;
    struct Quarter {
        const char* name = nullptr;
        Vec2 corner;
        Color color;
    };
    const Quarter quarters[] = {{"Red", {0, 0}, {1, 0, 0, 1}},
                                {"Green", {kHalfWidth, 0}, {0, 1, 0, 1}},
                                {"Blue", {0, kHalfHeight}, {0, 0, 1, 1}},
                                {"Yellow", {kHalfWidth, kHalfHeight}, {1, 1, 0, 1}}};
    for (const Quarter& quarter : quarters) {
        SceneObject& object = scenes.CreateObject(quarter.name);
        auto& rect = object.Add<UiRect>();
        rect.anchor = rect.pivot = {0, 0};
        rect.position = quarter.corner;
        rect.size = {kHalfWidth, kHalfHeight};
        object.Add<UiImage>().color = quarter.color;
    }
}

CaptureOptions QuadrantScene() {
    CaptureOptions options = CaptureOptions::Sized(kWidth, kHeight);
    options.scene = Quadrants;
    return options;
}

DecodedJpeg SaveAndDecode(CaptureHarness& h, RectF rect) {
    const Services& services = h.GetEngine().GetServices();
    services.routines->Start(h.Host(), ScreenshotManager::SaveForPaint(services, rect, "Quad", "Album"));
    h.Idle(2);
    return DecodeJpeg(h.OnlyFile());
}

TEST(CapturePicture, TheWholeScreenComesBackAsDrawnAtQuality75) {
    CaptureHarness h(QuadrantScene());
    const DecodedJpeg picture = SaveAndDecode(h, {0, 0, kWidth, kHeight});
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    EXPECT_TRUE(LooksLikeFrame(picture, h.LastFrame(), 0, 0, kTolerance, kEdgeMargin));
    EXPECT_EQ(JpegQuality(h.OnlyFile()), 75);
    const uint8_t* bottomLeft = picture.At(4, 4);
    EXPECT_GT(bottomLeft[0], 200) << "row 0 of the picture is the bottom row: red";
    EXPECT_LT(bottomLeft[2], 60);
}

struct RectCase {
    const char* name;
    RectF rect;
    int width; // whole-number parts: cut, never rounded
    int height;
    int frameX;
    int frameY;
};

void PrintTo(const RectCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"rect", c.rect}, testing::Field{"width", c.width},
                       testing::Field{"height", c.height}, testing::Field{"frameX", c.frameX},
                       testing::Field{"frameY", c.frameY});
}

class CaptureRectangle : public ::testing::TestWithParam<RectCase> {};

TEST_P(CaptureRectangle, IsAsLargeAsTheWholeNumberPartsAndStartsAtItsCorner) {
    const RectCase& c = GetParam();
    CaptureHarness h(QuadrantScene());
    const DecodedJpeg picture = SaveAndDecode(h, c.rect);
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    EXPECT_TRUE(LooksLikeFrame(picture, h.LastFrame(), c.frameX, c.frameY, kTolerance, kEdgeMargin));
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, CaptureRectangle,
    ::testing::Values(RectCase{"WholeScreenLessAHair", {0, 0, 95.99f, 63.5f}, 95, 63, 0, 0},
                      RectCase{"OffsetAcrossTheCentre", {16.7f, 8.9f, 64.99f, 48.2f}, 64, 48, 16, 8},
                      RectCase{"StripAcrossTheMiddle", {0.4f, 20.6f, 96.0f, 28.9f}, 96, 28, 0, 20}),
    [](const auto& p) { return std::string(p.param.name); });

// The capture is read back as RGBA and handed to the encoder as it is: the file must be, byte for
// byte, the JPEG of the 24-bit picture of the same frame area, as captures were always made.
TEST(CapturePicture, TheFileIsByteForByteTheJpegOfTheFramesAreaInTwentyFourBits) {
    CaptureHarness h;
    h.Drag({8, 24}, {56, 40}, 6);
    h.Idle();
    const RectF rect{5.6f, 3.2f, 70.9f, 50.4f};
    const Services& services = h.GetEngine().GetServices();
    services.routines->Start(h.Host(), ScreenshotManager::SaveForPaint(services, rect, "Same", "Album"));
    h.Idle(2);
    const RenderTarget frame = h.LastFrame();
    // The stroke is in the frame: a plain white area would match whatever the encoder did to colour.
    const uint8_t* onStroke = &frame.bytes[(size_t(32) * size_t(frame.width) + size_t(32)) * 4];
    EXPECT_GT(onStroke[0], 200);
    EXPECT_LT(onStroke[1], 80) << "the red stroke in the frame";
    Texture expected(70, 50, PixelFormat::Rgb8);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 70; ++x) {
            const uint8_t* from = &frame.bytes[(size_t(y + 3) * size_t(frame.width) + size_t(x + 5)) * 4];
            std::copy_n(from, 3, &expected.Bytes()[(size_t(y) * 70 + size_t(x)) * 3]);
        }
    }
    TurboJpegEncoder encoder;
    EXPECT_EQ(h.OnlyFile(), encoder.Encode(expected, ScreenshotManager::kJpegQuality));
}

TEST(CapturePicture, TheBoardsCaptureShowsThePaintAndTheWatermarkWhichIsGoneASecondLater) {
    CaptureHarness h;
    const RectF mark = kWatermarkRect;
    h.Drag({8, 24}, {56, 24}, 6); // a red pencil line across the lower half
    h.ClickScreenshot();
    h.Idle();
    const DecodedJpeg picture = DecodeJpeg(h.OnlyFile());
    ASSERT_EQ(picture.width, 96);
    ASSERT_EQ(picture.height, 64);
    const RenderTarget withMark = h.LastFrame(); // the watermark stays up for the second
    EXPECT_TRUE(LooksLikeFrame(picture, withMark, 0, 0, kTolerance, kEdgeMargin));
    const auto cx = static_cast<int>(mark.Center().x);
    const auto cy = static_cast<int>(mark.Center().y);
    const uint8_t* inMark = picture.At(cx, cy);
    EXPECT_GT(inMark[0], 170);
    EXPECT_LT(inMark[1], 60) << "magenta watermark in the capture";
    EXPECT_GT(inMark[2], 110);
    const uint8_t* onLine = picture.At(32, 24);
    EXPECT_GT(onLine[0], 200);
    EXPECT_LT(onLine[1], 80) << "the red line in the capture";

    h.IdleSeconds(1.0);
    const RenderTarget later = h.LastFrame();
    const uint8_t* shown =
        &later.bytes[(static_cast<size_t>(cy) * static_cast<size_t>(later.width) + static_cast<size_t>(cx)) *
                     4];
    EXPECT_EQ(shown[1], 255) << "the canvas, white, shows where the watermark was";
}

} // namespace
} // namespace quillory::testing
