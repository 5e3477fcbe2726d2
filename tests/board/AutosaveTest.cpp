// Autosave through the real board and engine: painting is stored once it has been quiet for two
// seconds of game time, never half-way through a stroke, and at once when the app is hidden or
// quitting or the board's scene is left; a save leaves the undo history as it was.
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "pixels/PictureRecord.h"
#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

using Probe = ColoringBookManagerProbe;

constexpr char kKey[] = "ColoringList3";
constexpr int kQuietFrames = 120; // two seconds at 1/60 s a frame

// The store belongs to the test and the harness keeps only a pointer to it. Declare it before the
// harness, so that it outlives the board and can be read after the board is gone.
BoardOptions Shared(StoredPreferences& stored) {
    BoardOptions options;
    options.stored = &stored;
    options.pictureKey = kKey;
    return options;
}

// The canvas bytes the store holds under the key; nothing when it holds none.
std::optional<std::vector<uint8_t>> StoredCanvas(const StoredPreferences& stored) {
    const auto found = stored.entries.find(kKey);
    if (found == stored.entries.end()) {
        return std::nullopt;
    }
    // The size of the harness's canvas when no outline is given: 1024 * 576 * 4 = 2359296 bytes.
    // The tests here that read the store all use that default.
    std::vector<uint8_t> canvas(size_t{1024} * 576 * 4);
    // A record that is there but does not decode counts as none, so comparing it with a canvas
    // fails instead of passing on leftover bytes.
    if (!DecodePictureRecord(std::get<std::string>(found->second), canvas)) {
        return std::nullopt;
    }
    return canvas;
}

TEST(Autosave, AStrokeIsStoredOnceTwoSecondsAfterItsRelease) {
    StoredPreferences stored;
    BoardHarness h(Shared(stored));
    h.Stroke(100.5f, 100.5f, 500.5f, 300.5f, 10);
    // The release has had its own frame, so 119 quiet frames are 1.98 seconds and one more
    // completes the two.
    h.Idle(kQuietFrames - 1);
    EXPECT_EQ(h.SavesOf(kKey), 0) << "not before two seconds";
    EXPECT_EQ(stored.entries.count(kKey), 0u);
    h.Idle();
    EXPECT_EQ(h.SavesOf(kKey), 1) << "on the frame that completes two seconds";
    // This reads the store behind the preference cache, so it also shows that the save got past
    // the cache.
    EXPECT_EQ(StoredCanvas(stored), h.Canvas()) << "stored and flushed";
    h.Idle(3 * kQuietFrames);
    EXPECT_EQ(h.SavesOf(kKey), 1) << "once per quiet moment, not per frame";
}

TEST(Autosave, StrokesASecondApartAreStoredOnceAfterTheLast) {
    StoredPreferences stored;
    BoardHarness h(Shared(stored));
    for (int stroke = 0; stroke < 3; ++stroke) {
        const float y = 100.5f + 100.0f * static_cast<float>(stroke);
        h.Stroke(100.5f, y, 500.5f, y, 10);
        if (stroke < 2) {
            // The two pauses alone add up to 120 frames. A wait that ran on from the first stroke
            // would therefore have stored the picture before the third stroke was over.
            h.Idle(kQuietFrames / 2);
        }
    }
    h.Idle(kQuietFrames - 1);
    EXPECT_EQ(h.SavesOf(kKey), 0) << "each new stroke starts the wait again";
    h.Idle();
    EXPECT_EQ(h.SavesOf(kKey), 1);
    EXPECT_EQ(StoredCanvas(stored), h.Canvas()) << "all three strokes";
}

TEST(Autosave, AStrokeHeldStillIsNotStoredHalfWay) {
    StoredPreferences stored;
    BoardHarness h(Shared(stored));
    h.Board().OnSprayButtonClicked(); // a spray held still stamps once, then leaves the canvas alone
    h.Press(300.5f, 300.5f);
    // 360 frames without a change to the canvas are three times the wait. Counting quiet time from
    // the last changed pixel, not from the release, would store the picture in here.
    for (int frame = 0; frame < 3 * kQuietFrames; ++frame) {
        h.Move(300.5f, 300.5f);
    }
    EXPECT_EQ(h.SavesOf(kKey), 0) << "the pointer is still down";
    h.Release();
    h.Idle(kQuietFrames - 1);
    EXPECT_EQ(h.SavesOf(kKey), 0) << "the wait starts at the release";
    h.Idle();
    EXPECT_EQ(h.SavesOf(kKey), 1);
    EXPECT_EQ(StoredCanvas(stored), h.Canvas());
}

TEST(Autosave, OpeningAndLeavingWithoutPaintingStoresNothing) {
    StoredPreferences stored;
    {
        BoardHarness h(Shared(stored));
        h.Idle(2 * kQuietFrames);
        // With nothing painted, the notices that otherwise store at once must store nothing. The
        // end of the block then destroys the board, and the check after it covers that way out
        // too.
        h.GetEngine().Notify(AppNotice::Hidden);
        h.GetEngine().Notify(AppNotice::Quitting);
        EXPECT_EQ(h.SavesOf(kKey), 0);
    }
    EXPECT_EQ(stored.entries.count(kKey), 0u) << "a record that is there stays untouched";
}

struct NoticeCase {
    const char* name;
    AppNotice notice;
    bool midStroke; // the notice comes while the pointer is still down
};

void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.name;
}

class Notices : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(Notices, StoreThePictureAtOnceHalfAStrokeIncluded) {
    StoredPreferences stored;
    BoardHarness h(Shared(stored));
    h.Press(100.5f, 100.5f);
    h.Move(300.5f, 200.5f);
    if (!GetParam().midStroke) {
        h.Release();
    }
    // No frame runs between the notice and the checks, so the save has to happen inside Notify.
    // Half-way through a stroke, the stored canvas must hold what has been painted up to the last
    // move.
    h.GetEngine().Notify(GetParam().notice);
    EXPECT_EQ(h.SavesOf(kKey), 1) << "without another frame";
    EXPECT_EQ(StoredCanvas(stored), h.Canvas());
}

INSTANTIATE_TEST_SUITE_P(Autosave, Notices,
                         ::testing::Values(NoticeCase{"hidden_after_release", AppNotice::Hidden, false},
                                           NoticeCase{"hidden_mid_stroke", AppNotice::Hidden, true},
                                           NoticeCase{"quitting_after_release", AppNotice::Quitting, false},
                                           NoticeCase{"quitting_mid_stroke", AppNotice::Quitting, true}),
                         [](const ::testing::TestParamInfo<NoticeCase>& p) {
                             return std::string(p.param.name);
                         });

struct LeaveCase {
    const char* name;
    std::function<void(BoardHarness&)> leave; // ends with the board gone, or about to go
};

void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.name;
}

class Leaving : public ::testing::TestWithParam<LeaveCase> {};

// The static ID changes while the board is still open, so the board must save under the key it
// took when it opened and not read ID again.
TEST_P(Leaving, StoresThePictureOnceUnderTheKeyItWasOpenedWith) {
    StoredPreferences stored;
    std::vector<uint8_t> painted;
    int saves = 0;
    {
        BoardHarness h(Shared(stored));
        h.Stroke(100.5f, 100.5f, 500.5f, 300.5f, 10);
        // A copy, as the board and its canvas are gone by the time the store is compared.
        painted = h.Canvas();
        // Whoever opens the next picture writes its key before the board is gone.
        ColoringBookManager::ID = "ColoringList4";
        GetParam().leave(h);
        // Read while the harness still exists. In the engine_gone case nothing has been saved yet
        // at this point: the save comes when the block ends.
        saves = h.SavesOf(kKey);
    }
    EXPECT_EQ(StoredCanvas(stored), painted);
    EXPECT_EQ(stored.entries.count("ColoringList4"), 0u) << "never under the next picture's key";
    // Zero means that the save came with the destruction of the harness, where it can no longer be
    // counted. The comparison with the painted canvas covers that case.
    if (saves > 0) {
        EXPECT_EQ(saves, 1);
    }
}

// The three ways out differ in when the board goes: in the frame after the request, inside
// LoadSceneNow, or with the harness itself. Scene 1 is MainScene, the second one the harness
// registers.
INSTANTIATE_TEST_SUITE_P(Autosave, Leaving,
                         ::testing::Values(LeaveCase{"next_level",
                                                     [](BoardHarness& h) {
                                                         h.Board().GotoNextLevel();
                                                         h.Idle();
                                                     }},
                                           LeaveCase{"scene_loaded_at_once",
                                                     [](BoardHarness& h) { h.GetEngine().LoadSceneNow(1); }},
                                           LeaveCase{"engine_gone", [](BoardHarness&) {}}),
                         [](const ::testing::TestParamInfo<LeaveCase>& p) {
                             return std::string(p.param.name);
                         });

// Two things could save here, the button and the end of the board. The first must leave nothing
// for the second to store. The harness outlives the board, so the count covers both.
TEST(Autosave, HomeStoresOnceThoughTheBoardGoesToo) {
    StoredPreferences stored;
    BoardHarness h(Shared(stored));
    h.Tap(100.5f, 100.5f);
    h.Board().OnHomeButtonClicked();
    h.Idle();
    EXPECT_EQ(h.GetEngine().GetServices().scenes->ActiveSceneName(), "MainScene");
    EXPECT_EQ(h.SavesOf(kKey), 1);
}

TEST(Autosave, AStoreLeavesTheUndoHistoryAsItWas) {
    StoredPreferences stored;
    BoardHarness h(Shared(stored));
    h.Stroke(100.5f, 100.5f, 500.5f, 100.5f, 10);
    h.Stroke(100.5f, 300.5f, 500.5f, 300.5f, 10);
    const std::vector<uint8_t> bothStrokes = h.Canvas();
    // One stroke is now undone and can be redone. That is the state a save could spoil, by adding
    // a snapshot or by dropping the redo step.
    h.Board().OnUndoButtonClicked();
    const int snapshots = Probe::SnapshotCount(h.Board());
    const int redoIndex = Probe::RedoIndex(h.Board());
    // The snapshots are copied before the save, so that a change inside one of them shows up even
    // when their number and the redo index stay the same.
    std::vector<std::vector<uint8_t>> history;
    history.reserve(static_cast<size_t>(snapshots));
    for (int i = 0; i < snapshots; ++i) {
        history.push_back(Probe::Snapshot(h.Board(), i));
    }
    h.Idle(kQuietFrames + 1); // the undo came between frames: the wait counts from the next one
    ASSERT_EQ(h.SavesOf(kKey), 1) << "an undo is a change to store too";
    EXPECT_EQ(StoredCanvas(stored), h.Canvas()) << "the undone canvas";
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), snapshots);
    EXPECT_EQ(Probe::RedoIndex(h.Board()), redoIndex);
    for (int i = 0; i < snapshots; ++i) {
        EXPECT_EQ(Probe::Snapshot(h.Board(), i), history[static_cast<size_t>(i)]) << "snapshot " << i;
    }
    EXPECT_TRUE(h.UndoButton().interactable);
    EXPECT_TRUE(h.RedoButton().interactable);
    // The matching counts and bytes are not the whole proof: the redo has to work after the save
    // and give back the canvas copied before the undo.
    h.Board().OnRedoButtonClicked();
    EXPECT_EQ(h.Canvas(), bothStrokes) << "redo still brings the second stroke back";
}

} // namespace
} // namespace quillory::testing
