// The program run headless in this process: its 'sound' script command writes what the session
// played, the sound switch's setting survives a restart, so the next run is silent from the start,
// and a sound file that cannot be decoded stops the run like a broken picture.
#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/QuilloryApp.h"
#include "tests/audio/ScopedEnvironment.h"
#include "tests/audio/SoundCheck.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

constexpr size_t kFrameSamples = size_t{735} * 2; // one 1/60 s frame, 44.1 kHz stereo

struct WavRead {
    SDL_AudioSpec spec{};
    std::vector<int16_t> samples;
};

// Read back through SDL, a reader that owes nothing to our writer.
std::optional<WavRead> ReadWav(const std::string& path) {
    WavRead read;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    // The reason for a failure stays in SDL_GetError(), which the callers print.
    if (SDL_LoadWAV(path.c_str(), &read.spec, &bytes, &length) == nullptr) {
        return std::nullopt;
    }
    // SDL reports the length in bytes, so it is halved to count 16-bit samples. The format is not
    // checked here; a caller that relies on the values compares spec.format itself. The copy has
    // to come before the buffer is freed.
    read.samples.assign(reinterpret_cast<const int16_t*>(bytes),
                        reinterpret_cast<const int16_t*>(bytes) + length / sizeof(int16_t));
    SDL_FreeWAV(bytes);
    return read;
}

// The script and the data directory both lie in the given folder. Calling this twice with one
// folder is therefore a restart on the same stored settings, while a new folder is a first start.
// The result is the program's exit status.
int RunHeadless(const TempFolder& folder, const std::string& script) {
    const std::string path = (folder / "script.txt").string();
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the run reads it. A second call replaces the earlier script.
    std::ofstream(path) << script;
    const std::string data = (folder / "data").string();
    // The arguments are views into path and data, which must stay alive until the run returns.
    const std::vector<std::string_view> arguments{"--headless", "--size",   "320x180", "--data-dir",
                                                  data.c_str(), "--script", path};
    return RunQuillory(arguments);
}

// Counts in game frames: first 7 and count 10 cover samples 10290 up to 24990. The range must lie
// within the samples, so the caller checks their size first, and the view is valid as long as the
// vector is.
std::span<const int16_t> FramesOf(const std::vector<int16_t>& samples, size_t first, size_t count) {
    return std::span<const int16_t>(samples).subspan(first * kFrameSamples, count * kFrameSamples);
}

TEST(HeadlessRun, WritesWhatItPlayedAndASwitchedOffSoundStaysOffAfterARestart) {
    TempFolder folder;
    const std::string first = (folder / "first.wav").string();
    ASSERT_EQ(RunHeadless(folder, "open-board PaintingList0 -1\nwait 5\nclick MusicButton\nwait 10\nsound " +
                                      first + "\n"),
              0);
    const std::optional<WavRead> played = ReadWav(first);
    ASSERT_TRUE(played.has_value()) << SDL_GetError();
    EXPECT_EQ(played->spec.freq, 44100);
    EXPECT_EQ(played->spec.channels, 2);
    EXPECT_EQ(played->spec.format, AUDIO_S16LSB);
    ASSERT_EQ(played->samples.size(), 17 * kFrameSamples) << "five frames, a click of two, ten more";
    // Frames 5 and 6 are the click itself, during which the sound goes off, so neither of these
    // two checks looks at them.
    EXPECT_GT(Peak(FramesOf(played->samples, 0, 5)), 1000) << "the board's music";
    EXPECT_EQ(Peak(FramesOf(played->samples, 7, 10)), 0) << "switched off";

    const std::string second = (folder / "second.wav").string();
    const std::string third = (folder / "third.wav").string();
    // The same folder as before and no click in the script, so the silence can come just from the
    // setting the first run stored.
    ASSERT_EQ(RunHeadless(folder, "wait 40\nsound " + second + "\nwait 3\nsound " + third + "\n"), 0);
    const std::optional<WavRead> restarted = ReadWav(second);
    ASSERT_TRUE(restarted.has_value()) << SDL_GetError();
    ASSERT_EQ(restarted->samples.size(), 40 * kFrameSamples);
    EXPECT_EQ(Peak(restarted->samples), 0) << "the menu's music plays, but the stored setting silences it";
    const std::optional<WavRead> afterwards = ReadWav(third);
    ASSERT_TRUE(afterwards.has_value()) << SDL_GetError();
    // A recording that went on from the previous sound line would hold 43 frames here.
    EXPECT_EQ(afterwards->samples.size(), 3 * kFrameSamples) << "each sound line starts afresh";
}

struct BrokenSound {
    std::string name;
    std::optional<std::string> bytes; // the click file's new content; nullopt: the file is gone
};
void PrintTo(const BrokenSound& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"bytes", c.bytes});
}

class BrokenSoundFile : public ::testing::TestWithParam<BrokenSound> {};

TEST_P(BrokenSoundFile, EndsTheRunWithTheMissingAssetStatus) {
    TempFolder folder;
    const std::filesystem::path assets = folder / "assets";
    // The click is broken in a copy, so the real assets folder stays intact for the other tests.
    std::filesystem::copy(kTestAssets, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path click = assets / "sounds" / "click.wav";
    if (GetParam().bytes) {
        // The stream is a temporary, closed and flushed before the run opens the file.
        std::ofstream(click, std::ios::binary | std::ios::trunc) << *GetParam().bytes;
    } else {
        std::filesystem::remove(click);
    }
    // Set before the run, which happens in this same process and so sees the variable, and kept in
    // scope until the run has returned.
    const ScopedEnvironment assetFolder("QUILLORY_ASSETS", assets.c_str());
    // The script by itself would end with 0, as in the test above, so the 1 comes from the broken
    // click.
    EXPECT_EQ(RunHeadless(folder, "wait 40\n"), 1);
}

INSTANTIATE_TEST_SUITE_P(HeadlessRun, BrokenSoundFile,
                         ::testing::Values(BrokenSound{"Missing", std::nullopt},
                                           BrokenSound{"NotASound", "this is not a sound"}),
                         CaseName{});

} // namespace
} // namespace quillory::testing
