// PNG files written by the services and read back by SDL_image through the asset loader: the
// two sides were written independently, so together they pin the row order of the file.
#include <fstream>
#include <gtest/gtest.h>

#include "backend/sdl/SdlAssetLoader.h"
#include "backend/services/PngFiles.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/PictureRows.h"

namespace quillory {
namespace {

using pictures::FromRows;
using pictures::Picture;
using pictures::PictureOf;
using pictures::SamePicture;

// Sends pictures through real files, and checks what the writer, the reader and the asset loader
// report when a file is bad or missing. Each test works in a temporary folder of its own, which is
// also the root the loader resolves names against. The loader is asked for bare file names, while
// the PNG functions get full paths. The two rows of the sample have no symbol in common, so a file
// written upside down cannot pass.
const Picture kSample = FromRows({
    "RGB",
    "#r.",
});

TEST(PngFiles, RgbaWrittenBottomUpLoadsWithTheSameRows) {
    testing::TempFolder folder;
    ASSERT_TRUE(WritePng((folder / "sample.png").string(), kSample.bytes, 3, 2, PngChannels::Rgba));
    SdlAssetLoader loader(folder.Path(), nullptr);
    const auto texture = loader.LoadTexture("sample.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(SamePicture(PictureOf(texture->View()), kSample));
    EXPECT_EQ(texture->Filter(), FilterMode::Bilinear);
    EXPECT_GT(texture->Version(), 0u) << "a loaded picture is committed";
}

TEST(PngFiles, RgbRoundTripReadsAsOpaqueRgba) {
    testing::TempFolder folder;
    const std::vector<uint8_t> rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30}; // 2x2, bottom row first
    const std::string path = (folder / "rgb.png").string();
    ASSERT_TRUE(WritePng(path, rgb, 2, 2, PngChannels::Rgb));
    PngPicture read;
    ASSERT_TRUE(ReadPng(path, read));
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.height, 2);
    // The pixels keep the order they were written in, each with 255 added. The uneven 10, 20, 30
    // would show swapped channels.
    EXPECT_EQ(read.rgba,
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255}));
}

TEST(PngFiles, FailuresNameTheFile) {
    testing::TempFolder folder;
    // The folder in between is never created, so the file cannot be opened for writing.
    const std::string unwritable = (folder / "no-such-folder" / "x.png").string();
    const PngResult written = WritePng(unwritable, kSample.bytes, 3, 2, PngChannels::Rgba);
    EXPECT_FALSE(written);
    EXPECT_NE(written.message.find(unwritable), std::string::npos) << written.message;

    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before ReadPng opens it.
    std::ofstream((folder / "broken.png").string()) << "not a png";
    PngPicture picture;
    const PngResult read = ReadPng((folder / "broken.png").string(), picture);
    EXPECT_FALSE(read);
    EXPECT_NE(read.message.find("broken.png"), std::string::npos) << read.message;
    // A failed read leaves the caller's picture empty, not half filled.
    EXPECT_TRUE(picture.rgba.empty());
}

TEST(PngFiles, TooFewBytesAreRefused) {
    testing::TempFolder folder;
    // A 2x2 RGB picture needs 2 * 2 * 3 = 12 bytes.
    const std::vector<uint8_t> fiveBytes(5, 0);
    EXPECT_FALSE(WritePng((folder / "short.png").string(), fiveBytes, 2, 2, PngChannels::Rgb));
}

TEST(AssetLoader, RemembersTheFirstFileItCouldNotRead) {
    testing::TempFolder folder;
    std::ofstream((folder / "garbage.png").string()) << "garbage";
    SdlAssetLoader loader(folder.Path(), nullptr);
    EXPECT_EQ(loader.LoadTexture("missing.png"), nullptr);
    EXPECT_EQ(loader.LoadTexture("garbage.png"), nullptr);
    ASSERT_TRUE(loader.FirstFailure().has_value());
    // The second failure does not replace the first, and the path is the full one, not the name
    // that was asked for.
    EXPECT_EQ(*loader.FirstFailure(), (folder / "missing.png").string());
}

TEST(AssetLoader, ClipsAreNotFakedWhileThereIsNoSoundOutput) {
    testing::TempFolder folder;
    // The file only has to exist; its content is no complete sound.
    std::ofstream((folder / "tap.wav").string()) << "RIFF";
    testing::RecordingLog log;
    SdlAssetLoader loader(folder.Path(), &log);
    EXPECT_EQ(loader.LoadClip("tap.wav"), nullptr);
    EXPECT_EQ(loader.LoadClip("tap.wav"), nullptr);
    // Two requests for the same clip give one log line.
    EXPECT_EQ(log.lines.size(), 1u) << "reported once";
    // A clip that is there but cannot be played is no failure to read; only the missing one below
    // counts as that.
    EXPECT_FALSE(loader.FirstFailure().has_value()) << "the file exists";
    EXPECT_EQ(loader.LoadClip("gone.wav"), nullptr);
    EXPECT_TRUE(loader.FirstFailure().has_value());
}

} // namespace
} // namespace quillory
