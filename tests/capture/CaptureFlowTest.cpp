// The screenshot button through real frames: the permission check first, then the counter, the
// name, the log lines, the camera sound and the watermark, and where the file goes on each
// platform, with every plug-in call in order.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "backend/services/DiskFileSystem.h"
#include "board/ScreenshotManager.h"
#include "tests/capture/CaptureHarness.h"

namespace quillory::testing {
namespace {

// The date part is day, month and two-digit year of 5 March 2024, the day the harness's captures
// carry; the number before it is the capture counter.
const std::string kName1 = "MyPicture_1_05-03-24.jpg";
const std::string kName2 = "MyPicture_2_05-03-24.jpg";
// Both permissions are asked for in one request, write before read. Tests compare the whole line,
// so the order counts.
const std::string kStorageRequest =
    "request android.permission.WRITE_EXTERNAL_STORAGE android.permission.READ_EXTERNAL_STORAGE";
const std::string kShareText = "I drew this painting! ^_^\nDo you like drawing too? Then install Quillory!";

// Lists the recorded calls one to a line, to show in a failure message what did happen.
std::string Joined(const CallLines& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += "  " + line + "\n";
    }
    return out;
}

// True if the clip was played at least once. A test that needs exactly one play compares the size
// of the played list instead.
bool Played(const CaptureHarness& h, const std::string& clip) {
    return std::find(h.audio.played.begin(), h.audio.played.end(), clip) != h.audio.played.end();
}

// The second click comes one frame after the first, while the first watermark is still up, so
// captures need not wait for each other's second to pass.
TEST(CaptureFlow, TheFirstCaptureIsNumberOneAndTheNextDiffersOnlyInItsNumber) {
    CaptureHarness h;
    h.ClickScreenshot();
    h.Idle();
    h.ClickScreenshot();
    h.Idle();
    EXPECT_EQ(h.files.files.count("/data/" + kName1), 1u) << Joined(h.lines);
    EXPECT_EQ(h.files.files.count("/data/" + kName2), 1u) << Joined(h.lines);
    EXPECT_TRUE(h.log.Has("Save screenshot " + kName1));
    EXPECT_TRUE(h.log.Has("Save screenshot " + kName2));
}

TEST(CaptureFlow, TheCounterGoesOnFromTheStoredOneAndWaitsForTheNextFlush) {
    CaptureHarness h;
    h.preferences.SetInt("screenShotNumber", 6); // six captures made in earlier runs
    // Flushed here so that the store itself holds 6; otherwise the later check could not tell a
    // stored counter from one only in memory.
    ASSERT_TRUE(h.preferences.Flush());
    // Taken after the set-up flush, so any further store must come from the capture.
    const int storesBefore = h.stored.stores;

    h.ClickScreenshot();
    h.Idle();
    EXPECT_EQ(h.files.files.count("/data/MyPicture_7_05-03-24.jpg"), 1u) << Joined(h.lines);
    EXPECT_EQ(ScreenshotManager::ScreenShotNumber(h.preferences), 7);
    EXPECT_EQ(h.stored.stores, storesBefore) << "the capture must not flush the store";
    EXPECT_EQ(std::get<int>(h.stored.entries["screenShotNumber"]), 6) << "stored only by the next flush";
    ASSERT_TRUE(h.preferences.Flush());
    EXPECT_EQ(std::get<int>(h.stored.entries["screenShotNumber"]), 7);
}

// The counter after the one stored and the captures already in the folder: it wraps to 1 past the
// largest int instead of going negative, and skips every number whose file is there.
struct CounterCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    std::string name;
    PlatformKind platform;
    int stored;             // "screenShotNumber" before the capture
    std::vector<int> taken; // captures of today already in the folder
    int expected;           // the number the capture gets, and the counter after it
};

void PrintTo(const CounterCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptureCounter : public ::testing::TestWithParam<CounterCase> {
protected:
    // Where a capture with this number lands on the case's platform. The same function names the
    // earlier files and the expected one, so both follow the real naming.
    std::string PathOf(int number) const {
        const std::string name = ScreenshotManager::FileNameFor("MyPicture", number, {2024, 3, 5});
        return GetParam().platform == PlatformKind::Android ? "/cache/(joined)/" + name : "/data/" + name;
    }
};

TEST_P(CaptureCounter, TakesTheNextFreeNumberAndLeavesEveryEarlierCaptureAlone) {
    CaptureHarness h(CaptureOptions::On(GetParam().platform));
    h.preferences.SetInt("screenShotNumber", GetParam().stored);
    std::map<std::string, std::vector<uint8_t>> earlier;
    for (const int number : GetParam().taken) {
        // The second byte is the number's low byte, so the files of a case differ from each other:
        // INT_MAX gives 255 and 1 gives 1.
        earlier[PathOf(number)] = {0xEA, static_cast<uint8_t>(number)}; // not a JPEG: a new write shows
    }
    // In place before the click, because the capture chooses its number by the files it finds.
    h.files.files = earlier;

    h.ClickScreenshot();
    h.Idle();
    const std::string expected = PathOf(GetParam().expected);
    // Guards the table: a row whose expected number is also in its taken list would contradict the
    // checks below.
    ASSERT_EQ(earlier.count(expected), 0u) << "the case must expect a free number";
    CallLines writes;
    // Only the writes are compared, as the permission request and, on Android, the gallery are
    // recorded in the same list.
    std::copy_if(h.lines.begin(), h.lines.end(), std::back_inserter(writes),
                 [](const std::string& line) { return line.starts_with("write "); });
    EXPECT_EQ(writes, CallLines{"write " + expected}) << Joined(h.lines);
    // The counter ends at the number used, skipped ones included: from INT_MAX with 1, 2 and 4
    // taken it becomes 3, not 1.
    EXPECT_EQ(ScreenshotManager::ScreenShotNumber(h.preferences), GetParam().expected);
    for (const auto& [path, bytes] : earlier) {
        EXPECT_EQ(h.files.files[path], bytes) << path << " was written over";
    }
    // Exactly one file is new, so no skipped number left a file of its own.
    EXPECT_EQ(h.files.files.size(), earlier.size() + 1);
}

// The row that skips and wraps, traced: after INT_MAX - 1 comes INT_MAX, which is taken; the wrap
// leads to 1, also taken; 2 is free. The negative row expects 1, not INT_MIN + 1.
INSTANTIATE_TEST_SUITE_P(
    Captures, CaptureCounter,
    ::testing::Values(
        CounterCase{"TheLargestIntIsStillANumber", PlatformKind::Desktop, INT_MAX - 1, {}, INT_MAX},
        CounterCase{"WrapsToOneAfterTheLargestInt", PlatformKind::Desktop, INT_MAX, {}, 1},
        CounterCase{"ANegativeCounterStartsAgainAtOne", PlatformKind::Desktop, INT_MIN, {}, 1},
        CounterCase{"AfterTheWrapTakenNumbersAreSkipped", PlatformKind::Desktop, INT_MAX, {1, 2, 4}, 3},
        CounterCase{"SkipsPastTheLargestIntAndWraps", PlatformKind::Desktop, INT_MAX - 1, {INT_MAX, 1}, 2},
        CounterCase{"AFileOfAResetCounterIsSkipped", PlatformKind::Desktop, 0, {1}, 2},
        CounterCase{"OnAndroidTheCacheFileIsSkipped", PlatformKind::Android, 6, {7}, 8}),
    [](const auto& p) { return p.param.name; });

// The answers to the two permissions. Each row grants one of them, which shows that a single grant
// is not enough.
struct RefusalCase {
    const char* name;
    PermissionResult write;
    PermissionResult read;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptureRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CaptureRefused, OpensTheSettingsPageWithNoSoundNoWatermarkAndNoCapture) {
    CaptureHarness h;
    // Set before the click, since the request is made during the click itself.
    h.permissions.answers["android.permission.WRITE_EXTERNAL_STORAGE"] = GetParam().write;
    h.permissions.answers["android.permission.READ_EXTERNAL_STORAGE"] = GetParam().read;
    h.ClickScreenshot();
    // Checked at once as well as later: a watermark that did appear would have hidden itself again
    // within the 90 frames below.
    EXPECT_FALSE(h.Watermark().ActiveSelf());
    // 90 frames are 1.5 seconds of game time, long enough for a late write or sound to show up in
    // the checks.
    h.Idle(90);
    EXPECT_EQ(h.lines, (CallLines{kStorageRequest, "open settings"}));
    EXPECT_FALSE(Played(h, "camera"));
    EXPECT_FALSE(h.Watermark().ActiveSelf());
    EXPECT_TRUE(h.files.files.empty());
    // Asks for the key rather than the number, which tells a counter never written from one
    // written as 0.
    EXPECT_FALSE(h.preferences.HasKey("screenShotNumber")) << "the counter is not touched";
    for (const std::string& line : h.log.lines) {
        EXPECT_EQ(line.find("Save screenshot"), std::string::npos) << line;
    }
}

// ShouldAsk counts as a refusal, just like Denied: the capture goes on only when both answers are
// Granted.
INSTANTIATE_TEST_SUITE_P(
    Answers, CaptureRefused,
    ::testing::Values(RefusalCase{"ReadDenied", PermissionResult::Granted, PermissionResult::Denied},
                      RefusalCase{"WriteDenied", PermissionResult::Denied, PermissionResult::Granted},
                      RefusalCase{"WriteShouldAsk", PermissionResult::ShouldAsk, PermissionResult::Granted}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CaptureFlow, OnTheDesktopTheFileGoesToTheDataFolderAndNothingElseHappens) {
    CaptureHarness h;
    h.ClickScreenshot();
    // The write is done after one frame; the other two give an unwanted gallery or share call time
    // to be recorded.
    h.Idle(3);
    EXPECT_EQ(h.lines, (CallLines{kStorageRequest, "write /data/" + kName1}))
        << "text join, no gallery, no share";
    EXPECT_TRUE(h.gallery.images.empty());
    EXPECT_FALSE(h.log.Has("Android platform detected"));
}

TEST(CaptureFlow, OnAndroidTheFileGoesToTheCacheTheGalleryAndTheShareSheetInThatOrder) {
    CaptureHarness h(CaptureOptions::On(PlatformKind::Android));
    h.ClickScreenshot();
    h.Idle(3);
    const std::string path = "/cache/(joined)/" + kName1;
    const CallLines saved{kStorageRequest, "write " + path, "gallery album=ColoringBook name=" + kName1};
    EXPECT_EQ(h.lines, saved) << "the gallery at once; the share sheet waits for a grown-up\n"
                              << Joined(h.lines);
    ASSERT_TRUE(h.PassGate()) << "the parents' check stands before the share sheet";
    // Starts from the lines already checked, so passing the check must add the share and repeat
    // neither the write nor the gallery call.
    CallLines shared = saved;
    shared.push_back("share file=" + path + " subject=ColoringBook text=" + kShareText);
    EXPECT_EQ(h.lines, shared) << Joined(h.lines);
    ASSERT_EQ(h.gallery.images.size(), 1u);
    EXPECT_EQ(h.gallery.images[0], h.files.files[path]) << "the gallery gets the bytes written to the file";
    const auto named = std::find(h.log.lines.begin(), h.log.lines.end(), "Save screenshot " + kName1);
    ASSERT_NE(named, h.log.lines.end());
    // Must hold before the next line reads the entry after the named one, which would otherwise be
    // past the end.
    ASSERT_NE(named + 1, h.log.lines.end());
    EXPECT_EQ(*(named + 1), "Android platform detected");
}

TEST(CaptureFlow, OnAndroidAClosedParentsCheckSharesNothingAndTheNextCaptureAsksAgain) {
    CaptureHarness h(CaptureOptions::On(PlatformKind::Android));
    h.ClickScreenshot();
    h.Idle(3);
    ASSERT_TRUE(h.CloseGate());
    // More than the second the watermark stays, so a share that was only delayed would be seen,
    // and the next click starts after the first capture is over.
    h.Idle(70);
    // Counts afresh at each call, because the recorded lines grow between the two checks.
    auto shares = [&h] {
        return std::count_if(h.lines.begin(), h.lines.end(),
                             [](const std::string& l) { return l.starts_with("share"); });
    };
    EXPECT_EQ(shares(), 0) << Joined(h.lines);
    EXPECT_EQ(h.gallery.images.size(), 1u) << "saving to the gallery does not wait for the check";
    h.ClickScreenshot();
    h.Idle(3);
    ASSERT_TRUE(h.PassGate()) << "the second capture asks again";
    EXPECT_EQ(shares(), 1) << Joined(h.lines);
    // Found at position 0, so the line begins with the second capture's path: the picture of the
    // closed check is not shared late.
    EXPECT_EQ(h.lines.back().find("share file=/cache/(joined)/" + kName2), 0u) << Joined(h.lines);
}

// The idle frames add up to the second: 1 + 58 + 1 = 60 at 60 frames a second. Changing one count
// moves every later check off its frame.
TEST(CaptureFlow, FollowsTheTimelineFromThePressToTheWatermarkHidingOneSecondLater) {
    CaptureHarness h;
    h.ClickScreenshot(); // frame F
    EXPECT_EQ(h.audio.played, (std::vector<std::string>{"camera"}));
    EXPECT_TRUE(h.Watermark().ActiveSelf());
    EXPECT_TRUE(h.log.Has("Save screenshot " + kName1));
    EXPECT_TRUE(h.files.files.empty()) << "encoded and written on the next frame, not in frame F";
    h.Idle(); // F + 1
    EXPECT_EQ(h.files.files.size(), 1u);
    h.Idle(58); // F + 59: 59/60 s after the press
    EXPECT_TRUE(h.Watermark().ActiveSelf());
    h.Idle(); // F + 60: one second of game time
    EXPECT_FALSE(h.Watermark().ActiveSelf());
    EXPECT_EQ(h.audio.played.size(), 1u);
}

TEST(CaptureFlow, AFileThatCannotBeWrittenIsLoggedWithItsPathAndTheCaptureStillCounts) {
    CaptureHarness h;
    h.files.failure = "No space left on device";
    h.ClickScreenshot();
    // One frame past F + 60, where the watermark hides, so the routine has run its full length
    // despite the failed write.
    h.Idle(61);
    EXPECT_TRUE(h.log.Has("warning: Could not write /data/" + kName1 + ": No space left on device"))
        << ::testing::PrintToString(h.log.lines);
    EXPECT_FALSE(h.Watermark().ActiveSelf()) << "the board routine still ends";
    h.files.failure.reset();
    h.ClickScreenshot();
    h.Idle();
    // No file has number 1, so a counter that had not moved would give that name again; number 2
    // shows that it did.
    EXPECT_EQ(h.files.files.count("/data/" + kName2), 1u) << "the failed capture still counted";
}

TEST(CaptureFlow, AMissingFolderOnDiskIsLoggedWithTheSystemsReason) {
    CaptureHarness h;
    DiskFileSystem disk;
    h.GetEngine().SetFileSystem(&disk);
    // Two missing levels under the temporary folder. The test relies on neither existing, and on
    // the write not creating them.
    const std::string folder =
        (std::filesystem::temp_directory_path() / "quillory-no-such-folder" / "deeper").string();
    // Set before the click, as the path in the expected warning is built from it.
    h.app.dataFolder = folder;
    h.ClickScreenshot();
    h.Idle();
    EXPECT_TRUE(
        h.log.Has("warning: Could not write " + folder + "/" + kName1 + ": No such file or directory"))
        << ::testing::PrintToString(h.log.lines);
}

TEST(CaptureFlow, SaveForPaintRaisesTheFinishedEventOnceAfterTheFileWhenAsked) {
    CaptureHarness h;
    // Holds the number of files at each raise, so one vector checks both how often the event came
    // and whether the file was there first.
    std::vector<size_t> filesWhenRaised;
    // The event is static and outlives the test, while the handler refers to locals. Keep ASSERT
    // checks out of the lines up to Unsubscribe: their early return would leave the handler
    // behind.
    const int id = ScreenshotManager::ScreenshotFinishedSaving.Subscribe(
        [&h, &filesWhenRaised] { filesWhenRaised.push_back(h.files.files.size()); });
    const Services& services = h.GetEngine().GetServices();
    services.routines->Start(h.Host(),
                             ScreenshotManager::SaveForPaint(services, {0, 0, 16, 16}, "A", "B", true));
    // Started in the same frame as the save before it. Only the last argument decides about the
    // event, so this one must add a file but no entry to the vector.
    services.routines->Start(h.Host(),
                             ScreenshotManager::SaveForPaint(services, {0, 0, 16, 16}, "C", "D", false));
    h.Idle(3);
    ScreenshotManager::ScreenshotFinishedSaving.Unsubscribe(id);
    EXPECT_EQ(filesWhenRaised, (std::vector<size_t>{1})) << "once, for the save that asked, after its file";
    EXPECT_EQ(h.files.files.size(), 2u);

    services.routines->Start(h.Host(),
                             ScreenshotManager::SaveForPaint(services, {0, 0, 16, 16}, "E", "F", true));
    h.Idle(3); // with no subscriber, raising does nothing
    EXPECT_EQ(h.files.files.size(), 3u);
}

// Started directly and not through the button, so no permission request is among the lines. The
// default album also serves as the share's subject.
TEST(CaptureFlow, SaveForPaintWithoutAnAlbumUsesMyScreenshots) {
    CaptureHarness h(CaptureOptions::On(PlatformKind::Android));
    const Services& services = h.GetEngine().GetServices();
    services.routines->Start(h.Host(), ScreenshotManager::SaveForPaint(services, {0, 0, 16, 16}, "Shot"));
    h.Idle(2);
    ASSERT_TRUE(h.PassGate());
    const std::string name = "Shot_1_05-03-24.jpg";
    const std::string path = "/cache/(joined)/" + name;
    EXPECT_EQ(h.lines, (CallLines{"write " + path, "gallery album=MyScreenshots name=" + name,
                                  "share file=" + path + " subject=MyScreenshots text=" + kShareText}));
}

TEST(CaptureFlow, TheBoardsRectangleIsTheWholeScreen) {
    CaptureHarness h(CaptureOptions::Sized(80, 40));
    const RectF rect = h.Board().GUIRectWithObject(h.Board().Owner());
    EXPECT_EQ(rect.x, 0.0f);
    EXPECT_EQ(rect.y, 0.0f);
    EXPECT_EQ(rect.width, 80.0f);
    EXPECT_EQ(rect.height, 40.0f);
}

TEST(CaptureFlow, TheRectangleFollowsTheCameraWithoutFlippingY) {
    CaptureHarness h(CaptureOptions::Sized(80, 40));
    // A quad from world (10, 5) to (30, 15) under a camera that shows twice the world: half size.
    SceneObject& quad = h.GetEngine().GetServices().scenes->CreateObject("Quad");
    auto& holder = quad.Add<MeshHolder>();
    holder.mesh->vertices = {{10, 5, 0}, {30, 5, 0}, {30, 15, 0}, {10, 15, 0}};
    quad.Add<MeshRenderer>();
    Camera* camera = h.GetEngine().GetServices().scenes->MainCamera();
    ASSERT_NE(camera, nullptr);
    // The orthographic size is half the height of the view: 40 gives 80 units on 40 pixels, two
    // units to a pixel.
    camera->orthographicSize = 40.0f; // 80 world units high on 40 pixels
    const RectF rect = h.Board().GUIRectWithObject(quad);
    // Screen x = (world x - (40 - 80)) / 2, screen y = (world y - (20 - 40)) / 2.
    EXPECT_FLOAT_EQ(rect.x, 25.0f);
    // From the bottom: (5 + 20) / 2 = 12.5, and the quad's top is at (15 + 20) / 2 = 17.5.
    // Flipped, y would be 40 - 17.5 = 22.5.
    EXPECT_FLOAT_EQ(rect.y, 12.5f);
    EXPECT_FLOAT_EQ(rect.width, 10.0f);
    EXPECT_FLOAT_EQ(rect.height, 5.0f);
}

} // namespace
} // namespace quillory::testing
