// Autosave through the real program: a picture painted and never taken home is there on the next
// run, whether the script simply ends, the program is killed once painting has been quiet for
// 2.5 s of game time, is asked to quit by a signal in the middle of a stroke, or was hidden before
// it was killed. The next run's canvas must be the painted one, byte for byte.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "tests/e2e/E2eSession.h"

namespace quillory::e2e {
namespace {

constexpr char kOpen[] = "open-board Sheet -1\nwait 2\n";
// Holds the pointer down where it is, so no quiet moment comes and only leaving can store.
constexpr char kHeldStroke[] = "press 60 60\nmove 120 80\nmove 200 120\n";
// Written once the part of the script before it has run: the test acts on it.
constexpr char kCue[] = "canvas cue.png\n";
// Paces the run: the program is still in it when the signal comes.
constexpr char kLongWait[] = "wait 10000000\n";

struct AutosaveCase {
    const char* name;
    std::string script; // paints, writes painted.png, then (with a signal) the cue
    int signal;         // sent once the cue is there; 0: the script runs to its end
    int status;         // the run's exit status; -1 for killed
};

void PrintTo(const AutosaveCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Painted(const std::string& painting, const std::string& after = "") {
    return std::string(kOpen) + painting + "canvas painted.png\n" + after;
}

class Autosave : public E2eSession, public ::testing::WithParamInterface<AutosaveCase> {
protected:
    // The run, signalled as soon as the cue file appears.
    ProcessResult RunSignalled(const AutosaveCase& c) const {
        const std::string script = WriteScript("script.txt", c.script);
        const Launch launch{
            {"--headless", "--size", "320x180", "--data-dir", PathOf("data"), "--script", script},
            {{"QUILLORY_ASSETS", std::nullopt}},
            folder.Path()};
        const std::string cue = PathOf("cue.png");
        return RunProgram(launch, Bounds{{}, 60.0}, [&](pid_t child) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(50);
            while (!std::filesystem::exists(cue) && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ::kill(child, c.signal);
        });
    }
};

TEST_P(Autosave, TheNextRunReopensThePictureAsPainted) {
    const AutosaveCase& c = GetParam();
    const ProcessResult painting = c.signal != 0 ? RunSignalled(c) : RunScriptText(c.script);
    EXPECT_FALSE(painting.timedOut) << "the signal was not heeded";
    ASSERT_EQ(painting.status, c.status) << Printed(painting);
    const PngPicture painted = ReadPicture("painted.png");

    const ProcessResult reopened = RunScriptText(std::string(kOpen) + "canvas reopened.png\n");
    ASSERT_EQ(reopened.status, 0) << Printed(reopened);
    const PngPicture again = ReadPicture("reopened.png");
    ASSERT_EQ(again.rgba.size(), painted.rgba.size());
    EXPECT_NE(std::count(painted.rgba.begin(), painted.rgba.end(), 255),
              static_cast<ptrdiff_t>(painted.rgba.size()))
        << "the script painted something";
    EXPECT_TRUE(again.rgba == painted.rgba) << "the reopened canvas differs from the painted one";
}

INSTANTIATE_TEST_SUITE_P(
    E2e, Autosave,
    ::testing::Values(
        AutosaveCase{"script_ends_without_home", Painted("drag 60 60 250 150 12\n"), 0, 0},
        AutosaveCase{"killed_after_2_5_s_of_quiet",
                     Painted("drag 60 60 250 150 12\n", std::string("wait 150\n") + kCue + kLongWait),
                     SIGKILL, -1},
        AutosaveCase{"sigterm_mid_stroke", Painted(kHeldStroke, std::string(kCue) + kLongWait), SIGTERM, 0},
        AutosaveCase{"sigint_mid_stroke", Painted(kHeldStroke, std::string(kCue) + kLongWait), SIGINT, 0},
        AutosaveCase{"sighup_mid_stroke", Painted(kHeldStroke, std::string(kCue) + kLongWait), SIGHUP, 0},
        AutosaveCase{"killed_after_hide_mid_stroke",
                     Painted(kHeldStroke, std::string("hide\n") + kCue + kLongWait), SIGKILL, -1}),
    [](const ::testing::TestParamInfo<AutosaveCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace quillory::e2e
