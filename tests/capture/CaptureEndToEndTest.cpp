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
#include "tests/e2e/Located.h"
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

e2e::ProcessResult RunScript(const TempFolder& folder, const std::string& text) {
    const std::string script = folder.Path() + "/script.txt";
    std::ofstream(script) << text;
    return e2e::RunProgram({{"--headless", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                             "--data-dir", folder.Path() + "/data", "--script", script},
                            {{"QUILLORY_ASSETS", std::nullopt}}, // the pictures the program was built with
                            folder.Path()});
}

TEST(CaptureEndToEnd, TheScreenshotButtonWritesTodaysJpegWithTheClickedFrameInIt) {
    // The capture takes where the board shows its canvas; the stroke runs across that.
    TempFolder located;
    const e2e::ProcessResult where = RunScript(located, "open-board E2eLocate -1\nwait 1\nlocate canvas\n");
    const std::optional<e2e::Located> canvas = e2e::FindLocated(where.out, "canvas");
    ASSERT_TRUE(canvas.has_value()) << where.out << where.err;
    const auto width = static_cast<int>(canvas->width);
    const auto height = static_cast<int>(canvas->height);
    const auto left = static_cast<int>(canvas->x);
    const auto top = static_cast<int>(canvas->y);
    const std::string from = std::to_string(left + width / 4) + " " + std::to_string(top + height / 2);
    const std::string to = std::to_string(left + width * 3 / 4) + " " + std::to_string(top + height / 2 + 10);

    TempFolder folder;
    const std::string before = TodaysName();
    const e2e::ProcessResult result = RunScript(
        folder, "open-board E2eCapture -1\nwait 1\ndrag " + from + " " + to +
                    " 10\nclick ScreenshotButton\nscreenshot during.png\nwait 70\nscreenshot after.png\n");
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
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    const RenderTarget clicked = FrameFrom(folder.Path() + "/during.png");
    const RenderTarget later = FrameFrom(folder.Path() + "/after.png");
    // The frame's rows run from the bottom, as the capture's do.
    const int bottom = kHeight - top - height;
    EXPECT_TRUE(LooksLikeFrame(picture, clicked, left, bottom, 24, 8));
    EXPECT_FALSE(LooksLikeFrame(picture, later, left, bottom, 24, 8))
        << "the watermark is gone a second later";
    const uint8_t* onStroke = picture.At(width / 2, height / 2 - 5);
    EXPECT_GT(onStroke[0], 180);
    EXPECT_LT(onStroke[1], 90) << "the painted stroke is in the picture";
}

} // namespace
} // namespace quillory::testing
