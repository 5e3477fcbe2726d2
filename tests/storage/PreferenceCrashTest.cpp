// A real crash in the middle of a flush: a child process flushes generation after generation of
// large entries and is killed with SIGKILL; the store it leaves must open with every entry at one
// and the same generation, the last one flushed or the one being flushed when it died.
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"
#include "engine/PreferenceCache.h"
#include "pixels/Base64.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

using testing::CaseName;
using testing::TempFolder;

constexpr int kKeys = 10;
constexpr size_t kValueBytes = 400'000; // random bytes per entry, about 530 KB of Base64

std::string KeyOf(int key) {
    return "ColoringList" + std::to_string(key);
}

// Each key's text for one generation: a tag naming both, then the key's noise turned by a
// generation-dependent amount, so no two generations share a value.
class Values {
public:
    Values() {
        for (int key = 0; key < kKeys; ++key) {
            noise_.push_back(EncodeBase64(samples::RandomBytes(kValueBytes, uint32_t(key) + 100)));
        }
    }
    std::string Of(int key, int generation) const {
        const std::string& noise = noise_[size_t(key)];
        const size_t turn = size_t(generation) * 7919 % noise.size();
        std::string text = "key " + std::to_string(key) + " generation " + std::to_string(generation) + ":";
        text.append(noise, turn).append(noise, 0, turn);
        return text;
    }

private:
    std::vector<std::string> noise_;
};

// The child: flushes generations 1, 2, ... and after each tells the parent which one is durable.
[[noreturn]] void FlushForever(const std::string& folder, const Values& values, int reportFd) {
    ZstdCompressor zstd;
    PreferenceCache store(std::make_unique<SqlitePreferenceFile>(folder, zstd, nullptr));
    for (int generation = 1; generation < 10'000; ++generation) {
        for (int key = 0; key < kKeys; ++key) {
            store.SetString(KeyOf(key), values.Of(key, generation));
        }
        store.SetInt("generation", generation);
        if (!store.Flush() || ::write(reportFd, &generation, sizeof generation) != sizeof generation) {
            ::_exit(2);
        }
    }
    ::_exit(0);
}

struct CrashCase {
    std::string name;
    int flushesBeforeKill;   // durable generations the parent waits for
    int microsecondsInFlush; // then lets the next flush run this long before killing
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.name;
}

class PreferenceCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(PreferenceCrash, KillDuringAFlushLeavesEveryEntryAtOneFlushedGeneration) {
    const CrashCase& c = GetParam();
    const Values values;
    TempFolder folder;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        FlushForever(folder.Path(), values, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    int durable = 0;
    while (durable < c.flushesBeforeKill) {
        ASSERT_EQ(::read(pipeFds[0], &durable, sizeof durable), ssize_t(sizeof durable))
            << "the child stopped";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(c.microsecondsInFlush));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    ZstdCompressor zstd;
    testing::RecordingLog log;
    PreferenceCache reopened(std::make_unique<SqlitePreferenceFile>(folder.Path(), zstd, &log));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    const int generation = reopened.GetInt("generation", -1);
    // The flush in progress may have committed just before the kill, but never part of it.
    ASSERT_TRUE(generation == durable || generation == durable + 1)
        << "generation " << generation << " after " << durable << " durable flushes";
    for (int key = 0; key < kKeys; ++key) {
        const std::string stored = reopened.GetString(KeyOf(key));
        EXPECT_TRUE(stored == values.Of(key, generation))
            << KeyOf(key) << " begins '" << stored.substr(0, 40) << "', expected generation " << generation;
    }
    ::testing::Test::RecordProperty("killed_in_flush", generation == durable ? "yes" : "after commit");
}

INSTANTIATE_TEST_SUITE_P(Moments, PreferenceCrash,
                         ::testing::Values(CrashCase{"RightAfterAFlush", 1, 0},
                                           CrashCase{"EarlyInAFlush", 1, 3000},
                                           CrashCase{"InsideTheThirdFlush", 2, 10000},
                                           CrashCase{"LateInAFlush", 3, 25000},
                                           CrashCase{"AfterManyFlushes", 6, 6000}),
                         CaseName());

} // namespace
} // namespace quillory
