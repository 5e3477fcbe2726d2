// A fresh folder per test with the helpers every end-to-end test needs: write a script, run the
// program on it (headless unless told otherwise) and read back the pictures it wrote.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "backend/services/PngFiles.h"
#include "tests/e2e/Located.h"
#include "tests/e2e/QuilloryProcess.h"

namespace quillory::e2e {

class E2eSession : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    std::string WriteScript(const std::string& name, const std::string& text) const {
        std::ofstream(PathOf(name)) << text;
        return PathOf(name);
    }

    // The program with these arguments; assets from the source tree unless the test says otherwise.
    ProcessResult Run(std::vector<std::string> arguments,
                      std::map<std::string, std::optional<std::string>> environment = {}) const {
        return RunBounded(std::move(arguments), {}, std::move(environment));
    }
    // The same within limits of memory, file size or time.
    ProcessResult RunBounded(std::vector<std::string> arguments, const Bounds& bounds,
                             std::map<std::string, std::optional<std::string>> environment = {}) const {
        environment.try_emplace("QUILLORY_ASSETS", std::nullopt);
        return RunProgram({std::move(arguments), std::move(environment), folder.Path()}, bounds);
    }

    // A headless scripted run at the given size, with its own data folder.
    ProcessResult RunScriptText(const std::string& text, const std::string& size = "320x180",
                                const std::string& dataFolder = "data", ChildSetUp setUp = {}) const {
        const std::string script = WriteScript("script.txt", text);
        std::map<std::string, std::optional<std::string>> environment{{"QUILLORY_ASSETS", std::nullopt}};
        return RunProgram(
            {{"--headless", "--size", size, "--data-dir", PathOf(dataFolder), "--script", script},
             std::move(environment),
             folder.Path(),
             setUp});
    }

    PngPicture ReadPicture(const std::string& name) const {
        PngPicture picture;
        const PngResult read = ReadPng(PathOf(name), picture);
        EXPECT_TRUE(read) << read.message;
        return picture;
    }

    // Where a board on a blank sheet shows its canvas in a window of that size.
    ShownCanvas LocateCanvas(const std::string& size) const {
        const ProcessResult result =
            RunScriptText("open-board E2eLocate -1\nwait 1\nlocate canvas\n", size, "locate-data");
        const std::optional<Located> shown = FindLocated(result.out, "canvas");
        EXPECT_TRUE(shown.has_value()) << "status " << result.status << "\n" << result.out << result.err;
        return {shown.value_or(Located{}), 1024, 576};
    }

    testing::TempFolder folder;
};

// The message every failed run should show: its status and what it printed.
inline std::string Printed(const ProcessResult& result) {
    return "status " + std::to_string(result.status) + "\nstdout:\n" + result.out + "stderr:\n" + result.err;
}

// Whether every byte of the picture is 255: a blank sheet, or a stroke that painted nothing.
inline bool AllWhite(const PngPicture& picture) {
    return std::count(picture.rgba.begin(), picture.rgba.end(), 255) ==
           static_cast<ptrdiff_t>(picture.rgba.size());
}

} // namespace quillory::e2e
