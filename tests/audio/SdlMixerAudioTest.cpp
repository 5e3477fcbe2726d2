// The SDL_mixer output on SDL's dummy driver: it opens without a sound device, falls back when a
// driver fails, keeps the music on its own channel, and its listener volume silences music and
// effects alike. What it mixes is heard through SDL_mixer's post-mix hook, block by block.
#include "backend/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

#include "backend/sdl/SdlAssetLoader.h"
#include "scenes/Content.h"
#include "tests/audio/ScopedEnvironment.h"
#include "tests/audio/SoundCheck.h"
#include "tests/storage/TestSupport.h"

namespace quillory::testing {
namespace {

// Hears the device output's mixed blocks on the audio thread and hands them over on request.
class PostMixListener {
public:
    PostMixListener() { Mix_SetPostMix(&PostMixListener::Hear, this); }
    ~PostMixListener() { Mix_SetPostMix(nullptr, nullptr); }
    PostMixListener(const PostMixListener&) = delete;
    PostMixListener& operator=(const PostMixListener&) = delete;
    PostMixListener(PostMixListener&&) = delete;
    PostMixListener& operator=(PostMixListener&&) = delete;

    // The peak of the next `count` blocks mixed after `skip` more have gone by: a change made now
    // may land in the block being mixed, so the skipped ones are the margin. nullopt when the
    // output stops delivering blocks (the wait is only a guard against hanging).
    std::optional<int> PeakOfBlocks(int count, int skip = 2) {
        std::unique_lock lock(mutex_);
        const long start = blocks_ + skip;
        const bool arrived =
            delivered_.wait_for(lock, std::chrono::seconds(20), [&] { return blocks_ >= start + count; });
        if (!arrived) {
            return std::nullopt;
        }
        return PeakSince(start);
    }

private:
    static void Hear(void* self, Uint8* stream, int length) {
        auto& listener = *static_cast<PostMixListener*>(self);
        const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(stream),
                                               static_cast<size_t>(length) / sizeof(int16_t));
        {
            const std::lock_guard lock(listener.mutex_);
            listener.peaks_.push_back(Peak(samples));
            ++listener.blocks_;
        }
        listener.delivered_.notify_all();
    }
    int PeakSince(long start) const {
        int peak = 0;
        for (size_t i = static_cast<size_t>(start); i < peaks_.size(); ++i) {
            peak = std::max(peak, peaks_[i]);
        }
        return peak;
    }

    std::mutex mutex_;
    std::condition_variable delivered_;
    std::vector<int> peaks_;
    long blocks_ = 0;
};

TEST(SdlMixerAudio, OpensWithNoDriverNamedAndNoSoundDevice) {
    const ScopedEnvironment noDriver("SDL_AUDIODRIVER", nullptr);
    RecordingLog log;
    SdlMixerAudio audio(&log);
    ASSERT_TRUE(audio.Ready());
    EXPECT_FALSE(audio.DriverName().empty());
    if (audio.DriverName() == "dummy") {
        EXPECT_EQ(log.lines.size(), 1u) << "the fall-back is said in one line";
    }
}

TEST(SdlMixerAudio, FallsBackToTheDummyOutputWhenTheDriverFails) {
    const ScopedEnvironment badDriver("SDL_AUDIODRIVER", "no-such-driver");
    RecordingLog log;
    SdlMixerAudio audio(&log);
    ASSERT_TRUE(audio.Ready());
    EXPECT_EQ(audio.DriverName(), "dummy");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no-such-driver"), std::string::npos) << log.lines[0];
    EXPECT_EQ(std::string(SDL_GetHint(SDL_HINT_AUDIODRIVER)), "no-such-driver")
        << "the override is not left behind for the next output";
}

// An open output with the scenes' sounds loaded.
class SdlMixerClips : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio.Ready());
        ASSERT_NE(music, nullptr);
        ASSERT_NE(click, nullptr);
        ASSERT_NE(camera, nullptr);
    }

    SdlMixerAudio audio{nullptr};
    SdlAssetLoader loader{kTestAssets, nullptr, &audio};
    std::shared_ptr<AudioClip> music = loader.LoadClip(content::kMusicLoop);
    std::shared_ptr<AudioClip> click = loader.LoadClip(content::kClickSound);
    std::shared_ptr<AudioClip> camera = loader.LoadClip(content::kCameraSound);
};

// The short click loops and the 12-second tune is the one-shot here, so every channel stays busy for
// as long as the test looks.
TEST_F(SdlMixerClips, OneShotsNeverTakeTheMusicsChannel) {
    audio.PlayLoop(*click);
    Mix_Chunk* const loopChunk = Mix_GetChunk(0);
    ASSERT_NE(loopChunk, nullptr);
    for (int i = 0; i < 2 * SdlMixerAudio::kChannels; ++i) {
        audio.PlayOneShot(*music);
    }
    EXPECT_EQ(Mix_Playing(-1), SdlMixerAudio::kChannels) << "every channel is busy";
    EXPECT_EQ(Mix_GetChunk(0), loopChunk) << "the loop still plays on its own channel";
    EXPECT_EQ(Mix_Playing(0), 1);
}

TEST_F(SdlMixerClips, VolumeZeroSilencesMusicAndEffectsAndOneBringsBothBack) {
    PostMixListener listener;
    audio.PlayLoop(*music);
    EXPECT_GT(listener.PeakOfBlocks(3).value_or(-1), 1000) << "the music is heard";

    audio.SetListenerVolume(0.0f);
    EXPECT_EQ(listener.PeakOfBlocks(3).value_or(-1), 0) << "music muted";
    audio.PlayOneShot(*camera); // 0.45 s: still playing when looked at
    EXPECT_EQ(Mix_Playing(-1), 2) << "music and shutter both play";
    EXPECT_EQ(listener.PeakOfBlocks(1, 0).value_or(-1), 0) << "the shutter during the mute";
    EXPECT_EQ(audio.ListenerVolume(), 0.0f);

    audio.SetListenerVolume(1.0f);
    EXPECT_GT(listener.PeakOfBlocks(3).value_or(-1), 1000) << "the music is back";
}

} // namespace
} // namespace quillory::testing
