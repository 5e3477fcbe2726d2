// The tiled history against the plainest history there is: a list of whole canvas copies, driven
// the way the board drives both (strokes that record a snapshot and strokes that do not, undo,
// redo, clear, the budget's trim), on random sessions over a canvas whose edge tiles are narrow.
// After every action the two canvases must be equal, and at the end every snapshot.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "backend/services/Lz4Compressor.h"
#include "pixels/SnapshotHistory.h"
#include "pixels/TouchedTiles.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using testing::CaseName;
using testing::SameBytes;

constexpr int kWidth = 150; // 3 x 48 + 6: the right column of tiles is narrow
constexpr int kHeight = 90; // 48 + 42: so is the top row
// 150 x 90 pixels at 4 bytes each make 54,000 bytes, the size of both canvases and of each copied
// snapshot.
constexpr size_t kBytes = size_t{kWidth} * kHeight * 4;

// The history as the board's rules state it, every snapshot a whole copy.
struct CopyHistory {
    std::vector<std::vector<uint8_t>> snapshots;
    // How many of the newest snapshots are undone. The snapshot last recorded or restored is
    // Count() - 1 - redoIndex: with 5 snapshots and redoIndex 2 that is index 2, and 3 and 4 can
    // be redone.
    int redoIndex = 0;
    int Count() const { return static_cast<int>(snapshots.size()); }
};

// The order of the members matters: they are initialised as declared, history takes lz4 and
// touched takes history.Grid(), so moving one up would use an object before it is built.
struct TiledHistory {
    Lz4Compressor lz4;
    SnapshotHistory history;
    TouchedTiles touched;
    int redoIndex = 0;
    explicit TiledHistory(size_t budget) : history(lz4, kWidth, kHeight, budget), touched(history.Grid()) {}
};

// What happened in a session, so a test can tell that it met the cases that matter.
struct Seen {
    int undos = 0;
    int redos = 0;
    // Counts snapshots dropped, not calls to the trim.
    int trimmed = 0;
    int unrecordedStrokes = 0;
    int clears = 0;
};

// A square dab of one colour, clipped to the canvas, on both canvases; the tiled side marks it.
void PaintDab(std::mt19937& random, std::vector<uint8_t>& plain, std::vector<uint8_t>& tiled,
              TouchedTiles& touched) {
    // Radius 0 to 11 gives squares 1 to 23 pixels wide. Plain % on mt19937, instead of a standard
    // distribution, keeps the numbers of a seed the same with every standard library.
    const int radius = static_cast<int>(random() % 12);
    // Centres run from -10 to 159, so some dabs hang over an edge and some miss the canvas: cx -10
    // with radius 3 spans -13 to -7, and the loop over x is then empty.
    const int cx = static_cast<int>(random() % (kWidth + 20)) - 10;
    const int cy = static_cast<int>(random() % (kHeight + 20)) - 10;
    // The values in braces are evaluated left to right, so a seed fixes which draw becomes which
    // channel.
    const uint8_t colour[4] = {uint8_t(random()), uint8_t(random()), uint8_t(random()), 255};
    for (int y = std::max(cy - radius, 0); y < std::min(cy + radius + 1, kHeight); ++y) {
        for (int x = std::max(cx - radius, 0); x < std::min(cx + radius + 1, kWidth); ++x) {
            const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
            std::copy_n(colour, 4, plain.begin() + ptrdiff_t(i));
            std::copy_n(colour, 4, tiled.begin() + ptrdiff_t(i));
        }
    }
    // The rectangle goes in unclipped, with its far edges exclusive like the loop bounds, so Mark
    // also meets corners outside the canvas, from -21 (centre -10, radius 11) up to 171 in x.
    touched.Mark(cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
}

class Session {
public:
    // Both sides begin with the white canvas as snapshot 0, so the first recorded stroke can be
    // undone back to it.
    Session(uint32_t seed, size_t budget) : random_(seed), tiled_(budget) {
        tiled_.history.Append(tiledCanvas_);
        plain_.snapshots.push_back(plainCanvas_);
    }

    void Step() {
        // One draw picks the action: 4 in 10 a recorded stroke, 1 an unrecorded one, 2 undo, 2
        // redo and 1 clear.
        const auto action = random_() % 10;
        if (action < 4) {
            Stroke();
            Record();
        } else if (action < 5) {
            // The marks of this stroke stay in touched, because the next Record or Restore still
            // has to know that these tiles differ from the snapshot last shown.
            Stroke(); // ends over a button: no snapshot
            ++seen.unrecordedStrokes;
        } else if (action < 7) {
            Undo();
        } else if (action < 9) {
            Redo();
        } else {
            Clear();
        }
    }

    ::testing::AssertionResult Agree() const {
        if (plain_.Count() != tiled_.history.Count() || plain_.redoIndex != tiled_.redoIndex) {
            return ::testing::AssertionFailure()
                   << "counts " << plain_.Count() << " / " << tiled_.history.Count() << ", redo "
                   << plain_.redoIndex << " / " << tiled_.redoIndex;
        }
        return SameBytes(plainCanvas_, tiledCanvas_, kWidth);
    }

    ::testing::AssertionResult EverySnapshotAgrees() {
        std::vector<uint8_t> canvas(kBytes);
        for (int i = 0; i < plain_.Count(); ++i) {
            if (!tiled_.history.CopyOut(i, canvas)) {
                return ::testing::AssertionFailure() << "snapshot " << i << " does not decode";
            }
            if (auto same = SameBytes(plain_.snapshots[size_t(i)], canvas, kWidth); !same) {
                return same << " in snapshot " << i;
            }
        }
        return ::testing::AssertionSuccess();
    }

    Seen seen;

private:
    void Stroke() {
        for (int dab = 1 + int(random_() % 6); dab > 0; --dab) {
            PaintDab(random_, plainCanvas_, tiledCanvas_, tiled_.touched);
        }
    }

    // A recorded stroke ends the redo branch: with 5 snapshots and redoIndex 2 the list shrinks to
    // 3, then grows to 4, and redoIndex returns to 0.
    void Record() {
        plain_.snapshots.resize(size_t(plain_.Count() - plain_.redoIndex));
        plain_.snapshots.push_back(plainCanvas_);
        plain_.redoIndex = 0;
        // The undone snapshots must go before Append. Then the newest one left is the one the
        // canvas last matched, and touched holds the tiles painted since exactly that snapshot.
        tiled_.history.RemoveNewest(tiled_.redoIndex);
        tiled_.history.Append(tiledCanvas_, tiled_.touched);
        // The canvas now equals the newest snapshot, so marks start again from nothing.
        tiled_.touched.Clear();
        tiled_.redoIndex = 0;
        // The plain list has no budget of its own. It drops as many from its front as the tiled
        // history reports, which keeps the indexes of both sides equal.
        const int dropped = tiled_.history.TrimToBudget(tiled_.history.Count() - 1);
        plain_.snapshots.erase(plain_.snapshots.begin(), plain_.snapshots.begin() + dropped);
        seen.trimmed += dropped;
    }

    void Undo() {
        // c counts the snapshots not undone, so c - 1 is the shown one and c - 2 the one before.
        // With 4 snapshots and redoIndex 1, c is 3 and snapshot 1 comes back. An unrecorded stroke
        // does not change this target.
        const int c = plain_.Count() - plain_.redoIndex;
        if (c - 1 <= 0) {
            return;
        }
        // Restore must run before the indexes move, because it works out the shown snapshot from
        // tiled_.redoIndex.
        Restore(c - 2);
        ++plain_.redoIndex;
        ++tiled_.redoIndex;
        ++seen.undos;
    }

    void Redo() {
        if (plain_.redoIndex <= 0) {
            return;
        }
        // This is the oldest undone snapshot: with 4 snapshots and redoIndex 2, snapshot 1 is
        // shown and 2 comes back.
        Restore(plain_.Count() - plain_.redoIndex);
        --plain_.redoIndex;
        --tiled_.redoIndex;
        ++seen.redos;
    }

    void Restore(int index) {
        plainCanvas_ = plain_.snapshots[size_t(index)];
        // The plain side copies a whole canvas, while the tiled side is told which snapshot its
        // canvas last matched and which tiles were painted since.
        const int shown = tiled_.history.Count() - 1 - tiled_.redoIndex;
        ASSERT_TRUE(tiled_.history.Restore(index, tiledCanvas_, shown, tiled_.touched));
        tiled_.touched.Clear();
    }

    // Clearing drops the redo steps but records nothing: the white canvas becomes part of a
    // snapshot only at the next Record.
    void Clear() {
        std::fill(plainCanvas_.begin(), plainCanvas_.end(), uint8_t{255});
        std::fill(tiledCanvas_.begin(), tiledCanvas_.end(), uint8_t{255});
        tiled_.touched.MarkAll();
        plain_.snapshots.resize(size_t(plain_.Count() - plain_.redoIndex));
        tiled_.history.RemoveNewest(tiled_.redoIndex);
        plain_.redoIndex = tiled_.redoIndex = 0;
        ++seen.clears;
    }

    std::mt19937 random_;
    CopyHistory plain_;
    TiledHistory tiled_;
    std::vector<uint8_t> plainCanvas_ = std::vector<uint8_t>(kBytes, 255);
    std::vector<uint8_t> tiledCanvas_ = std::vector<uint8_t>(kBytes, 255);
};

struct BudgetCase {
    std::string name;
    size_t budget;
    bool trims; // whether the sessions must have forgotten snapshots
};
void PrintTo(const BudgetCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"budget", c.budget});
}

class HistoryAgainstCopies : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(HistoryAgainstCopies, RandomSessionsShowTheSameCanvasAfterEveryAction) {
    constexpr int kSessions = 40;
    constexpr int kActions = 120;
    Seen total;
    for (uint32_t seed = 1; seed <= kSessions; ++seed) {
        Session session(seed, GetParam().budget);
        for (int action = 0; action < kActions; ++action) {
            session.Step();
            // Stopping at the first difference leaves a seed and an action number, which are
            // enough to replay the session.
            ASSERT_TRUE(session.Agree()) << "seed " << seed << ", action " << action;
        }
        ASSERT_TRUE(session.EverySnapshotAgrees()) << "seed " << seed;
        total.undos += session.seen.undos;
        total.redos += session.seen.redos;
        total.trimmed += session.seen.trimmed;
        total.unrecordedStrokes += session.seen.unrecordedStrokes;
        total.clears += session.seen.clears;
    }
    // The floors lie well below what the odds give. Of 40 x 120 = 4,800 actions about 480 are
    // clears, against a floor of 200; undo and redo also lose the tries that find nothing to do.
    EXPECT_GT(total.undos, kSessions * 5);
    EXPECT_GT(total.redos, kSessions * 2);
    EXPECT_GT(total.unrecordedStrokes, kSessions * 5);
    EXPECT_GT(total.clears, kSessions * 5);
    EXPECT_EQ(total.trimmed > 0, GetParam().trims) << total.trimmed << " snapshots forgotten";
}

// The tight budget of 6,000 bytes is a ninth of one raw canvas, so these sessions must forget
// snapshots.
INSTANTIATE_TEST_SUITE_P(Budgets, HistoryAgainstCopies,
                         ::testing::Values(BudgetCase{"RoomForAll", SnapshotHistory::kDefaultBudgetBytes,
                                                      false},
                                           BudgetCase{"TightBudget", 6000, true}),
                         CaseName());

} // namespace
} // namespace quillory
