// The desktop services behind the capture: the TurboJPEG encoder (quality in the file's tables,
// rows kept in order), whole-file writes that replace a file or report why they could not, and
// the desktop's permission, gallery and share stand-ins, which grant or say in the log what they
// did not do.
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

namespace quillory::testing {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Top half white, bottom half black, in the given format.
Texture HalfAndHalf(int width, int height, PixelFormat format) {
    Texture texture(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture.SetPixel(x, y, y >= height / 2 ? kWhite : kBlack);
        }
    }
    return texture;
}

TEST(TurboJpegEncoder, WritesQuality75AndKeepsTheBottomRowAtTheBottom) {
    TurboJpegEncoder encoder;
    for (const PixelFormat format : {PixelFormat::Rgb8, PixelFormat::Rgba8}) {
        const std::vector<uint8_t> jpeg = encoder.Encode(HalfAndHalf(48, 32, format), 75);
        EXPECT_EQ(JpegQuality(jpeg), 75);
        const DecodedJpeg picture = DecodeJpeg(jpeg);
        ASSERT_EQ(picture.width, 48);
        ASSERT_EQ(picture.height, 32);
        EXPECT_LT(picture.At(10, 2)[0], 20) << "the bottom rows are black";
        EXPECT_GT(picture.At(10, 29)[0], 235) << "the top rows are white";
    }
}

TEST(TurboJpegEncoder, TheQualityAsked) {
    TurboJpegEncoder encoder;
    const Texture picture = HalfAndHalf(16, 16, PixelFormat::Rgb8);
    EXPECT_EQ(JpegQuality(encoder.Encode(picture, 90)), 90);
    EXPECT_EQ(JpegQuality(encoder.Encode(picture, 40)), 40);
}

TEST(TurboJpegEncoder, AnEmptyPictureEncodesToNothing) {
    TurboJpegEncoder encoder;
    EXPECT_TRUE(encoder.Encode(Texture(0, 10, PixelFormat::Rgb8), 75).empty());
}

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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(DiskFileSystem, AFolderThatIsNotThereGivesTheSystemsReason) {
    TempFolder folder;
    DiskFileSystem files;
    const FileWriteResult written =
        files.WriteWholeFile(folder.Path() + "/missing/picture.jpg", std::vector<uint8_t>{1});
    EXPECT_FALSE(written);
    EXPECT_EQ(written.reason, "No such file or directory");
}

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
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("warning: "), std::string::npos);
    EXPECT_NE(log.lines[1].find("MyPicture_1_05-03-24.jpg (42 bytes) was not filed into album ColoringBook"),
              std::string::npos)
        << log.lines[1];
    EXPECT_NE(log.lines[2].find("not shared: pictures/a.jpg"), std::string::npos) << log.lines[2];
}

} // namespace
} // namespace quillory::testing
