// The desktop services behind the capture: the TurboJPEG encoder (quality in the file's tables,
// rows, columns and channels kept in order), whole-file writes that replace a file or report why they could
// not, and the desktop's permission, gallery and share stand-ins, which grant or say in the log what they did
// not do.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "backend/devices/DesktopGallery.h"
#include "backend/devices/DesktopPermissions.h"
#include "backend/devices/DesktopShareSheet.h"
#include "backend/services/DiskFileSystem.h"
#include "backend/services/SystemCalendar.h"
#include "backend/services/TurboJpegEncoder.h"
#include "tests/capture/CaptureHarness.h"
#include "tests/capture/JpegTestKit.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/PictureRows.h"

namespace quillory::testing {
namespace {

// Binary mode keeps the bytes as they are on disk; a file that cannot be opened reads as an empty
// string.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Four quadrants, top row first: orange, teal / violet, lime. Each colour has three channels far
// apart and every two quadrants differ in a channel by far more than the JPEG error allowed, so
// an encoder that swaps two channels or flips the rows or the columns cannot pass.
const pictures::Legend kQuadrantColours{{'o', {230, 140, 40, 255}},
                                        {'t', {40, 190, 140, 255}},
                                        {'v', {120, 50, 210, 255}},
                                        {'l', {180, 240, 60, 255}}};
// The closest swap is teal's green and blue, 190 against 140: 50 levels apart, about twice this
// tolerance. Two quadrants differ by at least 100 in some channel, as orange and lime do in green.
constexpr int kJpegTolerance = 24; // per channel, away from the quadrants' edges
constexpr int kEdgeMargin = 8;     // 4:2:0 subsampling blurs colour across an edge

// Integer division picks the corner: for a width of 48, x = 23 gives 46 / 48 = 0 and x = 24 gives
// 48 / 48 = 1. As x stays below width the index never passes 1, and a zero size skips the loops,
// so nothing is divided by zero.
pictures::Picture Quadrants(int width, int height) {
    const pictures::Picture corners = pictures::FromRows({"ot", "vl"}, kQuadrantColours);
    pictures::Picture picture = pictures::Flat(width, height, {});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.Set(x, y, corners.At(x * 2 / width, y * 2 / height));
        }
    }
    return picture;
}

// The colours are opaque, so dropping alpha for Rgb8 loses nothing and both formats hold the same
// visible picture.
std::shared_ptr<Texture> QuadrantsTexture(int width, int height, PixelFormat format) {
    const pictures::Picture picture = Quadrants(width, height);
    return pictures::TextureOf(format == PixelFormat::Rgb8 ? pictures::DropAlpha(picture) : picture);
}

// The wrong pictures an encoder could make of the quadrants.
enum class Mistake { SwapRedGreen, SwapRedBlue, SwapGreenBlue, UpsideDown, LeftRight };

std::string Name(Mistake mistake) {
    switch (mistake) {
    case Mistake::SwapRedGreen:
        return "red and green swapped";
    case Mistake::SwapRedBlue:
        return "red and blue swapped";
    case Mistake::SwapGreenBlue:
        return "green and blue swapped";
    case Mistake::UpsideDown:
        return "upside down";
    case Mistake::LeftRight:
        return "left to right";
    }
    return "?";
}

// Mirrored pixels are read from picture and written to wrong; working in a single picture would
// read rows already overwritten. With a height of 32, row 0 takes row 31 and row 31 takes row 0.
pictures::Picture WithMistake(const pictures::Picture& picture, Mistake mistake) {
    pictures::Picture wrong = picture;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            pictures::Rgba c = picture.At(x, y);
            switch (mistake) {
            case Mistake::SwapRedGreen:
                std::swap(c.r, c.g);
                break;
            case Mistake::SwapRedBlue:
                std::swap(c.r, c.b);
                break;
            case Mistake::SwapGreenBlue:
                std::swap(c.g, c.b);
                break;
            case Mistake::UpsideDown:
                c = picture.At(x, picture.height - 1 - y);
                break;
            case Mistake::LeftRight:
                c = picture.At(picture.width - 1 - x, y);
                break;
            }
            wrong.Set(x, y, c);
        }
    }
    return wrong;
}

// Both pixel formats must decode to the same quadrants. The right picture has to match, and each
// of the five wrong ones has to fail under the same tolerance and margin, which shows that the
// comparison is sharp enough to notice them.
TEST(TurboJpegEncoder, WritesQuality75AndKeepsEveryQuadrantInPlaceAndInColour) {
    TurboJpegEncoder encoder;
    const pictures::Picture quadrants = Quadrants(48, 32);
    for (const PixelFormat format : {PixelFormat::Rgb8, PixelFormat::Rgba8}) {
        const std::vector<uint8_t> jpeg = encoder.Encode(*QuadrantsTexture(48, 32, format), 75);
        EXPECT_EQ(JpegQuality(jpeg), 75);
        const DecodedJpeg picture = DecodeJpeg(jpeg);
        ASSERT_EQ(picture.width, 48);
        ASSERT_EQ(picture.height, 32);
        EXPECT_TRUE(
            LooksLikeFrame(picture, pictures::TargetOf(quadrants), 0, 0, kJpegTolerance, kEdgeMargin));
        for (const Mistake mistake : {Mistake::SwapRedGreen, Mistake::SwapRedBlue, Mistake::SwapGreenBlue,
                                      Mistake::UpsideDown, Mistake::LeftRight}) {
            EXPECT_FALSE(LooksLikeFrame(picture, pictures::TargetOf(WithMistake(quadrants, mistake)), 0, 0,
                                        kJpegTolerance, kEdgeMargin))
                << "the quadrants " << Name(mistake) << " would pass too";
        }
    }
}

// Two values other than 75 show that the argument reaches the file's tables; an encoder with a
// fixed quality would fail at least one.
TEST(TurboJpegEncoder, TheQualityAsked) {
    TurboJpegEncoder encoder;
    const std::shared_ptr<Texture> picture = QuadrantsTexture(16, 16, PixelFormat::Rgb8);
    EXPECT_EQ(JpegQuality(encoder.Encode(*picture, 90)), 90);
    EXPECT_EQ(JpegQuality(encoder.Encode(*picture, 40)), 40);
}

// One zero side is enough to make the picture empty: the width is 0 although the height is 10.
TEST(TurboJpegEncoder, AnEmptyPictureEncodesToNothing) {
    TurboJpegEncoder encoder;
    EXPECT_TRUE(encoder.Encode(Texture(0, 10, PixelFormat::Rgb8), 75).empty());
}

// The second content is shorter, 3 bytes after 100, so writing over the old file without cutting
// it would leave 97 old bytes and fail the comparison.
TEST(DiskFileSystem, ReplacesAnExistingFileAndLeavesNoPartBehind) {
    TempFolder folder;
    DiskFileSystem files;
    const std::string path = files.JoinPath(folder.Path(), "picture.jpg");
    EXPECT_EQ(path, folder.Path() + "/picture.jpg");
    const std::vector<uint8_t> first(100, 1);
    const std::vector<uint8_t> second{7, 8, 9};
    ASSERT_TRUE(files.WriteWholeFile(path, first));
    const FileWriteResult written = files.WriteWholeFile(path, second);
    ASSERT_TRUE(written) << written.reason;
    EXPECT_EQ(ReadAll(path), std::string("\x07\x08\x09"));
    // One entry means the picture alone; a temporary file left beside it would make two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(DiskFileSystem, AFolderThatIsNotThereGivesTheSystemsReason) {
    TempFolder folder;
    DiskFileSystem files;
    const FileWriteResult written =
        files.WriteWholeFile(folder.Path() + "/missing/picture.jpg", std::vector<uint8_t>{1});
    EXPECT_FALSE(written);
    // This is the POSIX message for ENOENT; comparing the exact text checks that the system's own
    // error reaches the caller.
    EXPECT_EQ(written.reason, "No such file or directory");
}

// The target exists as a folder, so a file cannot take its place. The count covers the top level
// only: the folder is the one entry, and a part file left beside it would make two.
TEST(DiskFileSystem, ANameTakenByAFolderGivesTheSystemsReasonAndLeavesNoPart) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() + "/taken");
    DiskFileSystem files;
    const FileWriteResult written =
        files.WriteWholeFile(folder.Path() + "/taken", std::vector<uint8_t>(10, 0));
    EXPECT_FALSE(written);
    EXPECT_EQ(written.reason, "Is a directory");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "only the folder";
}

// The date comes from the running machine, so ranges are checked rather than a value; a clock set
// before 2024 fails the test.
TEST(SystemCalendar, GivesAPlausibleDate) {
    const LocalDate today = SystemCalendar().Today();
    EXPECT_GE(today.year, 2024);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
}

TEST(DesktopDevices, GrantEveryPermissionAndSayThatNothingWasFiledOrShared) {
    LevelLog log;
    DesktopPermissions permissions(log);
    const std::string_view names[] = {"android.permission.WRITE_EXTERNAL_STORAGE",
                                      "android.permission.CAMERA"};
    EXPECT_EQ(permissions.Request(names), (std::vector<PermissionResult>(2, PermissionResult::Granted)));
    EXPECT_EQ(permissions.CheckOne("android.permission.RECORD_AUDIO"), PermissionResult::Granted);
    permissions.OpenAppSettings();

    DesktopGallery gallery(log);
    gallery.SaveImage(std::vector<uint8_t>(42), "ColoringBook", "MyPicture_1_05-03-24.jpg");
    DesktopShareSheet share(log);
    share.NewRequest().AddFile("pictures/a.jpg").SetSubject("ColoringBook").SetText("hello").Share();
    // ASSERT stops the test on a wrong count, before the lines are indexed below.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("warning: "), std::string::npos);
    EXPECT_NE(log.lines[1].find("MyPicture_1_05-03-24.jpg (42 bytes) was not filed into album ColoringBook"),
              std::string::npos)
        << log.lines[1];
    EXPECT_NE(log.lines[2].find("not shared: pictures/a.jpg"), std::string::npos) << log.lines[2];
}

} // namespace
} // namespace quillory::testing
