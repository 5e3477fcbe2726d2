// Script commands run against a real engine with a small scene: the pointer samples each command
// makes (positions turned from top-left to bottom-left), clicks by name, screenshots, and the exit
// status for each way a run can end.
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>
#include <sstream>

#include "app/ScriptCommands.h"
#include "backend/sdl/OffscreenDrawer.h"
#include "backend/services/PngFiles.h"
#include "shell/ParentsGate.h"
#include "shell/ParentsGateOpener.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

// The sides differ so that a mix-up of width and height shows. Script positions count y from the
// top and the engine from the bottom, so on this screen a script's y becomes 30 - y.
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Runs the engine's frames offscreen and writes down each frame's pointer sample.
class RecordingHost : public FrameHost {
public:
    explicit RecordingHost(Engine& engine) : engine_(engine) {}

    // Each frame advances the game by a fixed 1/60 of a second, so runs don't depend on the
    // machine's speed. The sample is one string, such as "press 10,25", with any touches after it,
    // such as "down0 18,20"; the cases compare these strings.
    FrameStatus RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches) override {
        engine_.RunFrame(pointer, touches, 1.0 / 60.0, drawer_);
        std::ostringstream out;
        // The order matters: a press or a release is named first, and "held" is left for frames in
        // which neither happens.
        out << (pointer.pressed    ? "press"
                : pointer.released ? "release"
                : pointer.held     ? "held"
                                   : "up")
            << " " << pointer.position.x << "," << pointer.position.y;
        for (const TouchPoint& touch : touches) {
            out << " "
                << (touch.phase == TouchPhase::Down ? "down"
                    : touch.phase == TouchPhase::Up ? "up"
                                                    : "held")
                << touch.id << " " << touch.position.x << "," << touch.position.y;
        }
        samples.push_back(out.str());
        // The sample is added before this comparison, so endAfter = 2 ends the session with the
        // second frame, which is still recorded. The default of -1 never equals a count.
        return static_cast<int>(samples.size()) == endAfter ? FrameStatus::Ended : FrameStatus::Running;
    }
    FrameDrawer& Drawer() override { return drawer_; }
    // With resizable off the engine and the drawer are left as they were. Otherwise both must
    // change, so that the scene's layout and the drawn frame have the same size.
    bool Resize(int width, int height) override {
        if (!resizable) {
            return false;
        }
        engine_.Resize(width, height);
        return drawer_.Resize(width, height);
    }

    // One entry for each frame run, so its size is also the number of frames.
    std::vector<std::string> samples;
    bool resizable = true;
    int endAfter = -1; // the frame after which the session ends, as a closed window would

private:
    Engine& engine_;
    OffscreenDrawer drawer_{kWidth, kHeight};
};

// A red background and a blue button "Go" in the top-left quarter, counting its clicks.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The listener captures the fixture, so the scene must not be clicked once the fixture is
        // gone.
        engine.RegisterScene("Test", [this](SceneControl& scenes, const Services&) {
            scenes.CreateObject("Camera").Add<Camera>().backgroundColor = {1, 0, 0, 1};
            scenes.FindObject("Camera")->Get<Camera>()->isMain = true;
            scenes.CreateObject("EventSystem").Add<EventSystem>();
            SceneObject& go = scenes.CreateObject("Go");
            auto& rect = go.Add<UiRect>();
            // In coordinates that start at the bottom left, {0, 1} is the top-left corner. On the
            // 40x30 screen the button covers x 0 to 20 and y 15 to 30, with its centre at 10,22.5.
            rect.anchor = rect.pivot = {0, 1};
            rect.size = {20, 15};
            go.Add<UiImage>().color = {0, 0, 1, 1};
            go.Add<UiButton>().AddListener([this] { ++clicks; });
        });
        engine.LoadSceneNow(0);
    }

    // Runs in one test share the engine, the host and the context, so the samples of a second run
    // are added to those of the first. Line numbers start again at 1 for each text. The default
    // check reports no asset as missing.
    RunOutcome RunText(
        std::string_view text, const AssetCheck& missing = [] { return std::nullopt; }) {
        return RunScript(context, ParseScript(text, SessionCommands()), "test.txt", missing);
    }

    // The order of these members matters: the host refers to the engine, and the context is built
    // from the engine, the host and the folder, so each must be declared after what it uses.
    Engine engine{{kWidth, kHeight, 1}};
    RecordingHost host{engine};
    testing::TempFolder folder;
    // kHeight is the height script positions are turned over on at the start; a resize command has
    // to replace it.
    ScriptContext context{engine, host, kHeight, folder.Path()};
    int clicks = 0;
};

struct PointerCase {
    std::string name;
    std::string script;
    std::vector<std::string> samples;
};
void PrintTo(const PointerCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"script", c.script}, testing::Field{"samples", c.samples});
}

// Takes the scene and RunText from the fixture above and adds only the parameter.
class PointerCommands : public ScriptRunnerTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerCommands, GiveTheseFrames) {
    const RunOutcome outcome = RunText(GetParam().script);
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.message;
    EXPECT_EQ(host.samples, GetParam().samples);
}

// "drag 0 0 10 20 2" presses at 0,30, makes two even steps to 5,20 and 10,10, and then releases in
// a frame of its own, four frames in all; a fling releases in the last step and takes three. The
// pinch goes from 4 to 12 pixels apart in two steps, 4, 8 and 12, with half of it on each side of
// x 20: 18 and 22, 16 and 24, 14 and 26. The pan puts its fingers 60 to either side of x 100, and
// 160 is kept although the screen is 40 wide.
INSTANTIATE_TEST_SUITE_P(
    Commands, PointerCommands,
    ::testing::Values(
        PointerCase{"tap_is_a_press_then_a_release", "tap 10 5", {"press 10,25", "release 10,25"}},
        PointerCase{"drag_moves_evenly_to_the_end",
                    "drag 0 0 10 20 2",
                    {"press 0,30", "held 5,20", "held 10,10", "release 10,10"}},
        PointerCase{"fling_lets_go_while_still_moving",
                    "fling 0 0 10 20 2",
                    {"press 0,30", "held 5,20", "release 10,10"}},
        PointerCase{"wait_keeps_the_pointer_down",
                    "press 1.5 2.5\nwait 2\nmove 3 4\nrelease",
                    {"press 1.5,27.5", "held 1.5,27.5", "held 1.5,27.5", "held 3,26", "release 3,26"}},
        PointerCase{"wait_zero_runs_no_frame", "wait 0", {}},
        PointerCase{"pinch_spreads_two_fingers_about_the_centre_and_lifts_them",
                    "pinch 20 10 4 12 2",
                    {"up 0,0 down0 18,20 down1 22,20", "up 0,0 held0 16,20 held1 24,20",
                     "up 0,0 held0 14,20 held1 26,20", "up 0,0 up0 14,20 up1 26,20"}},
        PointerCase{"pan_moves_two_fingers_120_apart_together",
                    "pan 100 10 110 0 1",
                    {"up 0,0 down0 40,20 down1 160,20", "up 0,0 held0 50,30 held1 170,30",
                     "up 0,0 up0 50,30 up1 170,30"}}),
    testing::CaseName{});

// The y of 22.5 is already in the engine's coordinates and isn't turned over again.
TEST_F(ScriptRunnerTest, ClickTapsTheCentreOfTheNamedObject) {
    const RunOutcome outcome = RunText("click Go");
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.message;
    EXPECT_EQ(host.samples, (std::vector<std::string>{"press 10,22.5", "release 10,22.5"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRunnerTest, ClickOnAHiddenOrUnknownObjectIsAMistake) {
    engine.GetServices().scenes->FindObject("Go")->SetActive(false);
    const RunOutcome hidden = RunText("wait 1\nclick Go");
    EXPECT_EQ(hidden.exitStatus, 2);
    EXPECT_EQ(hidden.message, "test.txt:2: no active UI object named 'Go'");
    EXPECT_EQ(RunText("click Nothing").exitStatus, 2);
}

TEST_F(ScriptRunnerTest, PassGateTapsTheRightAnswerOfTheOpenCheckAndIsAMistakeWithoutOne) {
    EXPECT_EQ(RunText("pass-gate").message, "test.txt:1: no parents' check is open");
    ParentsGateOpener opener;
    opener.Attach(engine.GetServices());
    engine.SetParentsCheck(&opener);
    int passes = 0;
    engine.GetServices().parents->Ask([&passes] { ++passes; });
    const ParentsGate& gate = *ParentsGateOpener::OpenGate(*engine.GetServices().scenes);
    // The answer's place is read now because the check is gone after pass-gate has tapped it.
    const Vec2 right = engine.GetServices()
                           .ui
                           ->ScreenRect(*engine.GetServices().scenes->FindObject(
                               "GateAnswer" + std::to_string(gate.RightAnswer())))
                           .Center();
    // Leaves only the frames of the next run, so samples[0] is the press made by pass-gate.
    host.samples.clear();
    const RunOutcome outcome = RunText("pass-gate\nwait 1");
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.message;
    EXPECT_EQ(passes, 1);
    std::ostringstream at;
    // Written through a stream just as the host writes its samples, so the two texts round the
    // numbers alike.
    at << right.x << "," << right.y;
    EXPECT_EQ(host.samples[0], "press " + at.str());
    EXPECT_EQ(RunText("pass-gate").exitStatus, 2) << "the check is gone once passed";
    // The opener is a local variable and is destroyed before the fixture's engine, so the engine
    // must let go of it first.
    engine.SetParentsCheck(nullptr);
}

// The printed y is the distance from the top of the screen to the top of the button. That is 30 -
// 30 = 0 at first and 60 - 60 = 0 after the resize, when the button covers y 45 to 60.
TEST_F(ScriptRunnerTest, LocatePrintsTheObjectsRectangleFromTheTopLeft) {
    std::ostringstream printed;
    context.printed = &printed;
    const RunOutcome outcome = RunText("wait 1\nlocate Go\nresize 40 60\nlocate Go");
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.message;
    EXPECT_EQ(printed.str(), "locate Go 0 0 20 15\nlocate Go 0 0 20 15\n")
        << "anchored at the top left, it stays there on a taller screen";
}

TEST_F(ScriptRunnerTest, LocateOfAHiddenObjectOrACanvasWithoutABoardIsAMistake) {
    engine.GetServices().scenes->FindObject("Go")->SetActive(false);
    const RunOutcome hidden = RunText("wait 1\nlocate Go");
    EXPECT_EQ(hidden.exitStatus, 2);
    EXPECT_EQ(hidden.message, "test.txt:2: no active UI object named 'Go'");
    const RunOutcome canvas = RunText("locate canvas");
    EXPECT_EQ(canvas.exitStatus, 2);
    EXPECT_NE(canvas.message.find("test.txt:1: no board"), std::string::npos) << canvas.message;
}

// The resize takes one frame of its own, the "up 0,0". After it the tap's y is 60 - 5 = 55, where
// the old height would have given 25.
TEST_F(ScriptRunnerTest, AfterAResizeScriptPositionsTurnOverOnTheNewHeight) {
    const RunOutcome outcome = RunText("resize 40 60\ntap 10 5");
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.message;
    EXPECT_EQ(host.samples, (std::vector<std::string>{"up 0,0", "press 10,55", "release 10,55"}));
    ASSERT_EQ(RunText("screenshot tall.png").exitStatus, 0);
    PngPicture shot;
    ASSERT_TRUE(ReadPng((folder / "tall.png").string(), shot));
    EXPECT_EQ(shot.width, 40) << "the frame is drawn at the new size";
    EXPECT_EQ(shot.height, 60);
}

// The command is well written but can't be carried out, so the status is 1, not the 2 of a
// mistake.
TEST_F(ScriptRunnerTest, AResizeTheHostCannotMakeFails) {
    host.resizable = false;
    const RunOutcome outcome = RunText("resize 40 60");
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.message, "test.txt:1: cannot change the screen's size to 40x60");
}

TEST_F(ScriptRunnerTest, PointerOutOfStepIsAMistake) {
    EXPECT_EQ(RunText("release").message, "test.txt:1: the pointer is not down");
    EXPECT_EQ(RunText("press 1 1\npress 2 2").message,
              "test.txt:2: the pointer is already down; release it first");
}

TEST_F(ScriptRunnerTest, ScreenshotWritesTheFrameTopRowFirst) {
    EXPECT_EQ(RunText("screenshot early.png").exitStatus, 2) << "no frame drawn yet";
    ASSERT_EQ(RunText("wait 1\nscreenshot shot.png").exitStatus, 0);
    PngPicture shot;
    ASSERT_TRUE(ReadPng((folder / "shot.png").string(), shot));
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    auto pixel = [&](int x, int yFromTop) {
        // ReadPng's rows are indexed from the bottom here. The top-left pixel is in row 29 and
        // starts at byte 29 * 40 * 4 = 4640; the bottom-right one is in row 0 and starts at byte
        // 39 * 4 = 156.
        const size_t i = (static_cast<size_t>(kHeight - 1 - yFromTop) * kWidth + static_cast<size_t>(x)) * 4;
        return std::vector<int>{shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 0, 255})) << "the button is at the top left";
    EXPECT_EQ(pixel(kWidth - 1, kHeight - 1), (std::vector<int>{255, 0, 0}));
}

TEST_F(ScriptRunnerTest, CanvasWithoutABoardIsAMistake) {
    const RunOutcome outcome = RunText("wait 1\ncanvas c.png");
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_NE(outcome.message.find("test.txt:2: no board"), std::string::npos) << outcome.message;
}

TEST_F(ScriptRunnerTest, UnwritableFileFailsWithStatusOne) {
    const RunOutcome outcome = RunText("wait 1\nscreenshot no-such-folder/shot.png");
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.message.find("test.txt:2: cannot write screenshot"), std::string::npos)
        << outcome.message;
}

// A name, a file or a script name of any length is echoed cut to 200 characters and "...".
TEST_F(ScriptRunnerTest, EchoedNamesAreCut) {
    const std::string longName(300, 'n');
    const std::string cut = std::string(200, 'n') + "...";
    EXPECT_EQ(RunText("click " + longName).message, "test.txt:1: no active UI object named '" + cut + "'");

    // At 308 characters the folder's name alone passes the limit, wherever the scratch folder is.
    const std::string folderName = "missing-" + std::string(300, 'f');
    const RunOutcome unwritten = RunText("wait 1\nscreenshot " + folderName + "/shot.png");
    EXPECT_EQ(unwritten.exitStatus, 1);
    const std::string path = folder.Path() + "/" + folderName + "/shot.png";
    // rfind from position 0 asks whether the message starts with this text. What follows the last
    // colon is left unchecked.
    EXPECT_EQ(
        unwritten.message.rfind("test.txt:2: cannot write screenshot: " + path.substr(0, 200) + "...: ", 0),
        0u)
        << unwritten.message;
    EXPECT_LT(unwritten.message.size(), 400u) << unwritten.message;

    // The name is 313 characters long, so the cut also removes ".txt"; the line number must still
    // follow the dots.
    const std::string scriptName = "/scripts/" + std::string(300, 's') + ".txt";
    const RunOutcome named =
        RunScript(context, ParseScript("fly", SessionCommands()), scriptName, [] { return std::nullopt; });
    EXPECT_EQ(named.message, scriptName.substr(0, 200) + "...:1: unknown command 'fly'");
}

// The check is asked after each frame. It reports the file the second time, so two frames have run
// and the third wait never starts.
TEST_F(ScriptRunnerTest, MissingAssetEndsTheRunNamingTheFile) {
    int checks = 0;
    const RunOutcome outcome = RunText("wait 1\nwait 1\nwait 1", [&checks]() -> std::optional<std::string> {
        return ++checks == 2 ? std::optional<std::string>("pictures/gone.png") : std::nullopt;
    });
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.message.find("pictures/gone.png"), std::string::npos);
    EXPECT_EQ(host.samples.size(), 2u) << "no frame after the one that found it";
}

// The session ends inside the wait, two frames into five. The release after it would be a mistake,
// as nothing is pressed, so status 0 also shows that it was never run.
TEST_F(ScriptRunnerTest, AnEndedSessionStopsTheScriptSuccessfully) {
    host.endAfter = 2;
    const RunOutcome outcome = RunText("wait 5\nrelease");
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.message;
    EXPECT_EQ(host.samples.size(), 2u);
}

TEST_F(ScriptRunnerTest, AMistakeStopsBeforeTheFirstFrame) {
    const RunOutcome outcome = RunText("wait 5\nwiat 1");
    EXPECT_EQ(outcome.message, "test.txt:2: unknown command 'wiat'");
    EXPECT_TRUE(host.samples.empty());
}

} // namespace
} // namespace quillory
