// The real program: a script paints, clicks the screenshot button and waits; the data folder then
// holds one JPEG named for the first capture and today's date, at quality 75, showing the frame
// of the click (paint and watermark) and not the screen a second later, when the mark is gone.
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

#include "backend/services/PngFiles.h"
#include "board/ScreenshotManager.h"
#include "tests/capture/JpegTestKit.h"
#include "tests/e2e/QuilloryProcess.h"

namespace quillory::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

std::string TodaysName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ScreenshotManager::FileNameFor("MyPicture", 1,
                                          {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    const std::string text = e2e::ReadText(path.string());
    return {text.begin(), text.end()};
}

RenderTarget FrameFrom(const std::string& path) {
    PngPicture picture;
    EXPECT_TRUE(ReadPng(path, picture)) << path;
    return {picture.width, picture.height, picture.rgba};
}

// ImageMagick's reading of the quality, where it is installed; empty otherwise.
std::string IdentifyQuality(const std::string& path) {
    if (!std::filesystem::exists("/usr/bin/identify")) {
        return {};
    }
    const std::string command = "/usr/bin/identify -format %Q '" + path + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    std::array<char, 64> buffer{};
    std::string out;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        out += buffer.data();
    }
    pclose(pipe);
    return out;
}

TEST(CaptureEndToEnd, TheScreenshotButtonWritesTodaysJpegWithTheClickedFrameInIt) {
    TempFolder folder;
    const std::string script = folder.Path() + "/script.txt";
    std::ofstream(script) << "open-board E2eCapture -1\nwait 1\ndrag 150 150 350 175 10\n"
                             "click ScreenshotButton\nscreenshot during.png\nwait 70\nscreenshot after.png\n";
    const std::string before = TodaysName();
    const e2e::ProcessResult result =
        e2e::RunProgram({{"--headless", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                          "--data-dir", folder.Path() + "/data", "--script", script},
                         {{"QUILLORY_ASSETS", std::nullopt}}, // the pictures the program was built with
                         folder.Path()});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string after = TodaysName(); // the run may have crossed midnight

    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "/data")) {
        if (entry.path().extension() == ".jpg") {
            pictures.push_back(entry.path());
        }
    }
    ASSERT_EQ(pictures.size(), 1u) << result.err;
    const std::string name = pictures[0].filename().string();
    EXPECT_TRUE(name == before || name == after) << name << " is not " << before;
    EXPECT_NE(result.err.find("Save screenshot " + name), std::string::npos) << result.err;

    const std::vector<uint8_t> jpeg = ReadBytes(pictures[0]);
    EXPECT_EQ(JpegQuality(jpeg), 75);
    if (const std::string identified = IdentifyQuality(pictures[0].string()); !identified.empty()) {
        EXPECT_EQ(identified, "75");
    }
    const DecodedJpeg picture = DecodeJpeg(jpeg);
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    const RenderTarget clicked = FrameFrom(folder.Path() + "/during.png");
    const RenderTarget later = FrameFrom(folder.Path() + "/after.png");
    EXPECT_TRUE(LooksLikeFrame(picture, clicked, 0, 0, 24, 8));
    EXPECT_FALSE(LooksLikeFrame(picture, later, 0, 0, 24, 8)) << "the watermark is gone a second later";
    const uint8_t* onStroke = picture.At(250, kHeight - 162);
    EXPECT_GT(onStroke[0], 180);
    EXPECT_LT(onStroke[1], 90) << "the painted stroke is in the picture";
}

} // namespace
} // namespace quillory::testing
