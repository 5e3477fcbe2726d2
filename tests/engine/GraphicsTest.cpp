// Temporary render targets, picture copies with the texture's own filter, and read-back from the
// active target or from the last drawn frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/CpuGraphics.h"
#include "tests/engine/EngineTestKit.h"
#include "tests/engine/PictureRows.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace enginetest;

// Any channel count other than 4 is taken as RGB, so the picture must have 3 or 4 channels for its
// bytes to fit the format.
std::shared_ptr<Texture> TextureOf(const Picture& picture, FilterMode filter) {
    auto texture = std::make_shared<Texture>(picture.width, picture.height,
                                             picture.channels == 4 ? PixelFormat::Rgba8 : PixelFormat::Rgb8);
    texture->LoadRawBytes(picture.bytes);
    texture->SetFilter(filter);
    return texture;
}

// A target has no format field here and holds four bytes per pixel, so the picture should have
// four channels.
RenderTarget TargetOf(const Picture& picture) {
    return {picture.width, picture.height, picture.bytes};
}

TEST(CpuGraphicsTest, CopyTextureScalesWithTheSourceTexturesOwnFilter) {
    CpuGraphics graphics(8, 8);
    const Picture source = FromGreys({{0, 100}});
    auto target = graphics.AcquireTemporaryTarget(4, 1, DepthBuffer::None);

    graphics.CopyTexture(*TextureOf(source, FilterMode::Point), *target);
    // Doubling the width with the point filter repeats each source pixel: 0, 0, 100, 100.
    EXPECT_TRUE(SamePicture(FromGreys({{0, 0, 100, 100}}), target->bytes));
    graphics.CopyTexture(*TextureOf(source, FilterMode::Bilinear), *target);
    // The four target centres fall at 0.25, 0.75, 1.25 and 1.75 in the source, whose own centres
    // are 0.5 and 1.5. The outer two clamp to the edge pixels, and the inner two mix them 3 to 1,
    // giving 25 and 75.
    EXPECT_TRUE(SamePicture(FromGreys({{0, 25, 75, 100}}), target->bytes));
}

TEST(CpuGraphicsTest, ATemporaryTargetHasTheAskedSizeAndStartsTransparentEvenWhenReused) {
    CpuGraphics graphics(8, 8);
    auto first = graphics.AcquireTemporaryTarget(3, 2, DepthBuffer::Bits24);
    ASSERT_EQ(first->bytes.size(), 3u * 2u * 4u);
    // Dirties the target, so that a reused one that was not cleared would show up below.
    std::fill(first->bytes.begin(), first->bytes.end(), uint8_t{9});
    // The address is noted first because moving the pointer into the release call leaves `first`
    // empty.
    RenderTarget* firstAddress = first.get();
    graphics.ReleaseTemporaryTarget(std::move(first));

    // Asks for another depth buffer on purpose: it is the size that decides about reuse here.
    auto again = graphics.AcquireTemporaryTarget(3, 2, DepthBuffer::None);
    EXPECT_EQ(again.get(), firstAddress) << "a released target of the same size is reused";
    EXPECT_TRUE(std::all_of(again->bytes.begin(), again->bytes.end(), [](uint8_t b) { return b == 0; }));
    // 2 x 3 takes as many bytes as 3 x 2, so width and height are checked one by one.
    auto other = graphics.AcquireTemporaryTarget(2, 3, DepthBuffer::None);
    EXPECT_NE(other.get(), again.get());
    EXPECT_EQ(other->width, 2);
    EXPECT_EQ(other->height, 3);
}

TEST(CpuGraphicsTest, ReadPixelsCopiesARectangleOfTheActiveTargetToAPlaceInTheTexture) {
    CpuGraphics graphics(8, 8);
    auto target = std::make_shared<RenderTarget>(TargetOf(FromRows({"RGB", "WKR", "GBW"})));
    graphics.SetActiveTarget(target);
    ASSERT_EQ(graphics.ActiveTarget(), target);

    Texture destination(4, 3);
    // Gives the texture known contents, so that pixels outside the copied rectangle can be checked
    // as well.
    destination.LoadRawBytes(FromRows({"....", "....", "...."}).bytes);
    ASSERT_TRUE(graphics.ReadPixels({1, 0, 2, 2}, destination, 2, 1)); // the bottom right 2 x 2
    // Rows are written top first, but y counts from the bottom. The source's lower right is "KR"
    // above "BW"; placed at x 2, y 1 it fills the right half of the upper two rows and leaves the
    // bottom row alone.
    EXPECT_TRUE(SamePicture(FromRows({"..KR", "..BW", "...."}), destination.Bytes()));
}

TEST(CpuGraphicsTest, ReadPixelsIntoAnRgbTextureDropsTheAlpha) {
    CpuGraphics graphics(8, 8);
    graphics.SetActiveTarget(std::make_shared<RenderTarget>(TargetOf(FromRows({"R.", "GB"}))));
    Texture destination(2, 2, PixelFormat::Rgb8);
    ASSERT_TRUE(graphics.ReadPixels({0, 0, 2, 2}, destination, 0, 0));
    // The transparent pixel "." comes out as black "K", because without alpha only its zero colour
    // is left.
    EXPECT_TRUE(SamePicture(FromRows({"RK", "GB"}, 3), destination.Bytes()));
}

struct OutOfRangeCase {
    const char* name;
    RectInt area;
    int dx;
    int dy;
    friend void PrintTo(const OutOfRangeCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"area", c.area}, testing::Field{"dx", c.dx},
                           testing::Field{"dy", c.dy});
    }
};

class ReadPixelsOutOfRangeTest : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(ReadPixelsOutOfRangeTest, ReturnsFalseAndLeavesTheTextureAlone) {
    CpuGraphics graphics(8, 8);
    graphics.SetActiveTarget(std::make_shared<RenderTarget>(TargetOf(FromRows({"RGB", "WKR"}))));
    Texture destination(2, 2);
    // A filled texture makes even a partial write visible, which a check of the return value alone
    // would miss.
    const Picture before = FromRows({"55", "55"});
    destination.LoadRawBytes(before.bytes);
    EXPECT_FALSE(graphics.ReadPixels(GetParam().area, destination, GetParam().dx, GetParam().dy));
    EXPECT_TRUE(SamePicture(before, destination.Bytes()));
}

// The target is 3 x 2 and the destination 2 x 2. The first area ends at x 2 + 2 = 4, the second at
// y 1 + 2 = 3. The last one fits the target, but placed at x 1 it would end at 3 in a texture 2
// wide.
INSTANTIATE_TEST_SUITE_P(Areas, ReadPixelsOutOfRangeTest,
                         ::testing::Values(OutOfRangeCase{"PastTheRightEdge", {2, 0, 2, 1}, 0, 0},
                                           OutOfRangeCase{"PastTheTop", {0, 1, 1, 2}, 0, 0},
                                           OutOfRangeCase{"NegativeCorner", {-1, 0, 1, 1}, 0, 0},
                                           OutOfRangeCase{"DestinationTooSmall", {0, 0, 2, 2}, 1, 0}),
                         CaseName());

// The result goes into a list owned by the caller, as the read happens long after Start has
// returned. All three references must stay valid until the routine has resumed.
Routine ReadScreenAtEndOfFrame(Graphics& graphics, Texture& into, std::vector<bool>& results) {
    co_await WaitEndOfFrame{};
    results.push_back(graphics.ReadPixels({0, 0, 2, 2}, into, 0, 0));
}

TEST(EngineGraphicsTest, WithoutAnActiveTargetReadPixelsReadsTheLastDrawnFrame) {
    Engine engine({2, 2, 1});
    SceneObject* owner = nullptr;
    engine.RegisterScene("s",
                         [&](SceneControl& scenes, const Services&) { owner = &scenes.CreateObject("o"); });
    engine.LoadSceneNow("s");
    // A plain component will do: it is there as the owner that Start asks for.
    auto& component = owner->Add<Component>();
    Graphics& graphics = *engine.GetServices().graphics;
    Texture into(2, 2);
    std::vector<bool> results;

    EXPECT_FALSE(graphics.ReadPixels({0, 0, 2, 2}, into, 0, 0)) << "no frame drawn yet";
    RecordingDrawer drawer;
    // Until a frame with a width is set, the recording drawer's ReadFrame returns false.
    drawer.frame = TargetOf(FromRows({"RG", "BW"}));
    // Started between frames, the routine stops at its wait and reads during the next frame, once
    // that has been drawn.
    engine.GetServices().routines->Start(component, ReadScreenAtEndOfFrame(graphics, into, results));
    engine.RunFrame(Idle(), kStep, drawer);
    EXPECT_THAT(results, ::testing::ElementsAre(true));
    EXPECT_TRUE(SamePicture(FromRows({"RG", "BW"}), into.Bytes()));
}

} // namespace
} // namespace quillory
