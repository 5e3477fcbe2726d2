// The in-memory output with the app's real clips: game time becomes whole sample frames, a click
// is added over the music, and the listener volume silences both and brings both back.
#include "backend/headless/HeadlessAudio.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "backend/sdl/SdlAssetLoader.h"
#include "backend/sdl/WavDecoder.h"
#include "scenes/Content.h"
#include "tests/audio/SoundCheck.h"

namespace quillory::testing {
namespace {

// 44100 / 60 is exactly 735, so a step of this length amounts to a whole number of sample frames.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr size_t kFrameSamples = 735 * SoundMixer::kOutputChannels; // one 1/60 s frame at 44.1 kHz

// An in-memory output with the three clips of the scenes loaded.
struct LoadedOutput {
    LoadedOutput() {
        click = loader.LoadClip(content::kClickSound);
        music = loader.LoadClip(content::kMusicLoop);
    }
    // Forgetting what was heard before makes the result hold just these frames: Listen(10) gives
    // 10 * 1470 = 14700 samples. They are copied out, so the vector keeps its samples when a later
    // Listen forgets them.
    std::vector<int16_t> Listen(int frames) {
        audio.ForgetHeard();
        for (int i = 0; i < frames; ++i) {
            audio.Advance(kFrameSeconds);
        }
        return {audio.Heard().begin(), audio.Heard().end()};
    }

    // Declared ahead of the loader, which is given its address, so it is also destroyed after the
    // loader.
    HeadlessAudio audio;
    SdlAssetLoader loader{kTestAssets, nullptr, &audio};
    std::shared_ptr<AudioClip> click;
    std::shared_ptr<AudioClip> music;
};

TEST(HeadlessAudio, GameTimeBecomesWholeSampleFramesWithTheRestCarriedOver) {
    HeadlessAudio audio;
    for (int i = 0; i < 60; ++i) {
        audio.Advance(kFrameSeconds);
    }
    EXPECT_EQ(audio.FramesMixed(), 44100u) << "sixty frames are one second";
    EXPECT_EQ(audio.Heard().size(), 44100u * SoundMixer::kOutputChannels);
    // Each step is worth one and a half sample frames. The first mixes one and carries a half, the
    // second mixes 0.5 + 1.5 = 2, hence 44101 and then 44103. Dropping the rest would end at
    // 44102.
    const double frameAndAHalf = 1.5 / HeadlessAudio::kRate;
    audio.Advance(frameAndAHalf);
    EXPECT_EQ(audio.FramesMixed(), 44101u);
    audio.Advance(frameAndAHalf);
    EXPECT_EQ(audio.FramesMixed(), 44103u) << "the half frames add up";
}

// The click over the music is exactly the music alone plus the decoded click, from the frame it
// was played in; the music keeps its place.
TEST(HeadlessAudio, AClickIsAddedOverTheMusic) {
    LoadedOutput alone;
    LoadedOutput both;
    ASSERT_NE(both.click, nullptr);
    ASSERT_NE(both.music, nullptr);
    // Both outputs run the same three frames first, so the click starts in the middle of the music
    // and the two loops stand at the same place.
    for (LoadedOutput* output : {&alone, &both}) {
        output->audio.PlayLoop(*output->music);
        output->Listen(3);
    }
    both.audio.PlayOneShot(*both.click);
    const std::vector<int16_t> musicOnly = alone.Listen(10);
    const std::vector<int16_t> heard = both.Listen(10);

    // Decoded apart from the mixer but to its rate and channel count, so sample i of the click
    // belongs on sample i of the music.
    const auto click = DecodeWav(std::string(kTestAssets) + "/" + std::string(content::kClickSound),
                                 {HeadlessAudio::kRate, static_cast<int>(SoundMixer::kOutputChannels)});
    ASSERT_TRUE(click.has_value());
    // Also keeps the loop below inside the expected samples.
    ASSERT_LT(click->size(), musicOnly.size()) << "the click ends within the frames listened to";
    std::vector<int16_t> expected = musicOnly;
    for (size_t i = 0; i < click->size(); ++i) {
        // The sum is taken as int and clamped afterwards: 30000 + 5000 becomes 32767 instead of
        // wrapping to a negative sample.
        const int sum = expected[i] + (*click)[i];
        expected[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
    }
    EXPECT_GT(Peak(*click), 1000);
    EXPECT_TRUE(SameMix(heard, expected));
    EXPECT_EQ(both.audio.Mixer().Loop()->framesPlayed, alone.audio.Mixer().Loop()->framesPlayed);
}

TEST(HeadlessAudio, VolumeZeroSilencesMusicAndEffectsAndOneBringsBothBack) {
    LoadedOutput reference;
    LoadedOutput muted;
    for (LoadedOutput* output : {&reference, &muted}) {
        output->audio.PlayLoop(*output->music);
        output->Listen(2);
    }
    muted.audio.SetListenerVolume(0.0f);
    for (LoadedOutput* output : {&reference, &muted}) {
        output->audio.PlayOneShot(*output->click);
    }
    const std::vector<int16_t> quiet = muted.Listen(2);
    EXPECT_EQ(Peak(quiet), 0) << "music and click during the mute, " << SamplesNear(quiet, 0);
    // The control for the silence above: without it, a stretch of quiet music would pass as a
    // mute.
    EXPECT_GT(Peak(reference.Listen(2)), 1000) << "the same two frames are loud with the sound on";
    EXPECT_EQ(muted.audio.Mixer().OneShotsPlaying(), 1u) << "the click still plays, unheard";
    EXPECT_EQ(muted.audio.ListenerVolume(), 0.0f);

    muted.audio.SetListenerVolume(1.0f);
    // Both outputs have mixed four frames by now. Had the mute paused the music or the click, the
    // muted one would lag by two frames and the mixes would differ.
    EXPECT_TRUE(SameMix(muted.Listen(8), reference.Listen(8))) << "music and click come back in step";
}

TEST(HeadlessAudio, HeardOutputKeepsTheNewestWithinItsLimit) {
    LoadedOutput output;
    output.audio.PlayLoop(*output.music);
    constexpr size_t kLimit = HeadlessAudio::kHeardLimitSeconds * HeadlessAudio::kRate * 2;
    // Ten seconds more than the limit, so the oldest output has to be dropped along the way.
    for (size_t second = 0; second < HeadlessAudio::kHeardLimitSeconds + 10; ++second) {
        output.audio.Advance(1.0);
    }
    EXPECT_LE(output.audio.Heard().size(), kLimit);
    EXPECT_GE(output.audio.Heard().size(), kLimit * 9 / 10) << "only a slice is forgotten at a time";
    // Muting for one last frame marks the newest samples: silence has to sit at the very end, with
    // loud music in the frame just before it.
    output.audio.SetListenerVolume(0.0f);
    output.audio.Advance(kFrameSeconds);
    const std::span<const int16_t> heard = output.audio.Heard();
    EXPECT_EQ(Peak(heard.last(kFrameSamples)), 0) << "the newest frame is at the end";
    EXPECT_GT(Peak(heard.first(heard.size() - kFrameSamples).last(kFrameSamples)), 0);
}

} // namespace
} // namespace quillory::testing
