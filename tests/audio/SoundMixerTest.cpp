// The in-memory mixer on clips of a few samples: what plays over what, the oldest one-shot giving
// way, the volume, clamping, and that a mix made in pieces equals one made at once.
#include "backend/headless/SoundMixer.h"

#include <gtest/gtest.h>
#include <vector>

#include "tests/audio/SoundCheck.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

// A clip that sounds the same on both sides: each value becomes one stereo frame.
std::vector<int16_t> Both(std::initializer_list<int16_t> values) {
    std::vector<int16_t> samples;
    for (const int16_t value : values) {
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

// Each call moves the mixer on by the frames it mixes, so a second call picks up where the first
// one stopped. The buffer starts at 1234 rather than 0 so that a mix which added onto old
// contents, or left quiet frames untouched, would fail the comparison.
std::vector<int16_t> MixFrames(SoundMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * SoundMixer::kOutputChannels, 1234); // stale values must go
    mixer.Mix(out);
    return out;
}

TEST(SoundMixer, OneShotIsAddedOverTheLoopWhichKeepsItsPlace) {
    SoundMixer mixer;
    const int music = mixer.AddClip(Both({100, 200, 300, 400}));
    const int click = mixer.AddClip(Both({10, 20}));
    mixer.PlayLoop(music);
    EXPECT_TRUE(SameMix(MixFrames(mixer, 3), Both({100, 200, 300})));
    mixer.PlayOnce(click);
    // Three of the loop's four frames are gone, so this block starts on its last one: 400 + 10 =
    // 410, then the wrap gives 100 + 20 = 120, and the loop goes on alone with 200 and 300.
    EXPECT_TRUE(SameMix(MixFrames(mixer, 4), Both({410, 120, 200, 300})))
        << "the loop wraps under the one-shot";
    EXPECT_EQ(mixer.OneShotsPlaying(), 0u) << "a finished one-shot frees its voice";
    // Stops the test here if there is no loop, because the next lines dereference the optional.
    ASSERT_TRUE(mixer.Loop().has_value());
    EXPECT_EQ(mixer.Loop()->clip, music);
    // The count runs on across wraps: 3 + 4 = 7 frames, not the position 3 inside the four-frame
    // clip.
    EXPECT_EQ(mixer.Loop()->framesPlayed, 7u);
}

TEST(SoundMixer, OneShotsOverlapEachOther) {
    SoundMixer mixer;
    const int click = mixer.AddClip(Both({1, 2, 3}));
    mixer.PlayOnce(click);
    EXPECT_TRUE(SameMix(MixFrames(mixer, 1), Both({1})));
    mixer.PlayOnce(click);
    // The same clip now sounds from two voices, each with its own position. The older is at its
    // second frame while the newer starts: 2 + 1, 3 + 2, and then the newer one's 3 alone.
    EXPECT_TRUE(SameMix(MixFrames(mixer, 3), Both({2 + 1, 3 + 2, 3})));
}

TEST(SoundMixer, StartingALoopReplacesTheMusicFromTheBeginning) {
    SoundMixer mixer;
    const int first = mixer.AddClip(Both({1, 2, 3}));
    const int second = mixer.AddClip(Both({50, 60}));
    mixer.PlayLoop(first);
    MixFrames(mixer, 2);
    mixer.PlayLoop(second);
    // Only the second clip may be heard. If the first had gone on underneath, its third sample
    // would make the opening frame 53 instead of 50.
    EXPECT_TRUE(SameMix(MixFrames(mixer, 3), Both({50, 60, 50})));
    // The two frames mixed from the first loop do not count: the new loop starts again from zero,
    // so the total is 3 and not 5.
    EXPECT_EQ(mixer.Loop()->framesPlayed, 3u);
}

TEST(SoundMixer, WhenEveryVoiceIsBusyTheOldestOneShotGivesWay) {
    SoundMixer mixer;
    const int oldest = mixer.AddClip(Both({1000, 1000}));
    const int tap = mixer.AddClip(Both({1, 1}));
    mixer.PlayOnce(oldest);
    // Starts at 1 because the loud clip already holds a voice; the taps fill the remaining kVoices
    // - 1.
    for (size_t i = 1; i < SoundMixer::kVoices; ++i) {
        mixer.PlayOnce(tap);
    }
    ASSERT_EQ(mixer.OneShotsPlaying(), SoundMixer::kVoices);
    mixer.PlayOnce(tap); // one more than there are voices
    EXPECT_EQ(mixer.OneShotsPlaying(), SoundMixer::kVoices);
    // With the loud clip gone, every voice plays a tap of 1, so the first frame sums to kVoices.
    // Had the new tap been refused instead, the sum would be 1000 + kVoices - 1. The cast is
    // needed because Both takes int16_t values in braces, where narrowing is an error.
    const auto taps = static_cast<int16_t>(SoundMixer::kVoices);
    EXPECT_TRUE(SameMix(MixFrames(mixer, 1), Both({taps})))
        << "the newest tap is heard, the oldest sound is not";
}

// An empty clip can be added and gets an id like any other, but starting it takes no voice and
// sets no loop. The same goes for ids below and above the one clip that exists. With nothing
// playing, the mix must still overwrite the stale buffer with zeros.
TEST(SoundMixer, UnknownAndEmptyClipsPlayNothing) {
    SoundMixer mixer;
    const int empty = mixer.AddClip({});
    mixer.PlayOnce(-1);
    mixer.PlayOnce(7);
    mixer.PlayOnce(empty);
    mixer.PlayLoop(7);
    mixer.PlayLoop(empty);
    EXPECT_EQ(mixer.OneShotsPlaying(), 0u);
    EXPECT_FALSE(mixer.Loop().has_value());
    EXPECT_TRUE(SameMix(MixFrames(mixer, 2), Both({0, 0})));
}

TEST(SoundMixer, LoudSumsAreClampedToSixteenBits) {
    SoundMixer mixer;
    // Written out without Both, so the left and right samples have opposite signs and a single
    // frame reaches both limits.
    const int loud = mixer.AddClip({30000, -30000});
    mixer.PlayOnce(loud);
    mixer.PlayOnce(loud);
    // The sums are 60000 and -60000. Cut down to 16 bits without clamping, 60000 would wrap to
    // -5536, a loud click of the wrong sign.
    EXPECT_TRUE(SameMix(MixFrames(mixer, 1), (std::vector<int16_t>{32767, -32768})));
}

// At full volume the first frame is 100 + 1000 = 1100 and the second is the loop's -200 alone. At
// 0.5 they become 550 and -100, which shows that one factor scales both the loop and the one-shot.
struct VolumeCase {
    std::string name;
    float volume;
    std::vector<int16_t> heard; // the loop {100, -200} with the one-shot {1000} over its first frame
};
// GoogleTest finds this through the type's own namespace, so it has to stay beside VolumeCase;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const VolumeCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"volume", c.volume}, testing::Field{"heard", c.heard});
}

class ListenerVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(ListenerVolume, ScalesMusicAndEffectsAlike) {
    SoundMixer mixer;
    const int music = mixer.AddClip(Both({100, -200}));
    const int click = mixer.AddClip(Both({1000}));
    // Set before anything plays, so the volume must also hold for sounds started afterwards.
    mixer.SetVolume(GetParam().volume);
    mixer.PlayLoop(music);
    mixer.PlayOnce(click);
    EXPECT_TRUE(SameMix(MixFrames(mixer, 2), GetParam().heard));
    // The limit to 0..1 shows only in the mix: a volume of 2 sounds like 1, giving 1100 and not
    // 2200, yet reads back as 2.
    EXPECT_EQ(mixer.Volume(), GetParam().volume) << "kept as given, for the sound switch to read back";
}

INSTANTIATE_TEST_SUITE_P(SoundMixer, ListenerVolume,
                         ::testing::Values(VolumeCase{"Off", 0.0f, Both({0, 0})},
                                           VolumeCase{"On", 1.0f, Both({1100, -200})},
                                           VolumeCase{"Half", 0.5f, Both({550, -100})},
                                           VolumeCase{"AboveOneIsFull", 2.0f, Both({1100, -200})},
                                           VolumeCase{"BelowZeroIsSilent", -1.0f, Both({0, 0})}),
                         CaseName{});

// Muting is only the volume: music and one-shots go on silently and are heard again, in step, as
// soon as it comes back.
TEST(SoundMixer, SilencedSoundsKeepPlayingAndComeBackInStep) {
    SoundMixer mixer;
    const int music = mixer.AddClip(Both({1, 2, 3, 4, 5}));
    const int click = mixer.AddClip(Both({100, 200, 300, 400}));
    mixer.PlayLoop(music);
    mixer.SetVolume(0.0f);
    mixer.PlayOnce(click);
    EXPECT_TRUE(SameMix(MixFrames(mixer, 2), Both({0, 0})));
    EXPECT_EQ(mixer.OneShotsPlaying(), 1u) << "the click plays though nobody hears it";
    mixer.SetVolume(1.0f);
    // Two silent frames have passed for both sounds, so they return at their third samples: 3 +
    // 300, 4 + 400, and then the loop's 5 alone, since the click has ended.
    EXPECT_TRUE(SameMix(MixFrames(mixer, 3), Both({303, 404, 5})));
}

// Blocks of any size join up: a loop wrapping and a one-shot ending inside a block or on its
// edge give the same samples as one long block.
TEST(SoundMixer, MixingInPiecesEqualsMixingAtOnce) {
    // The lengths 5 and 11 share no factor, so the loop's wraps and the click's end fall at
    // different places in the blocks. Blocks of 5 end exactly on each wrap, blocks of 4 and 7 have
    // wraps inside them, and blocks of 1 put every event on an edge.
    const std::vector<int16_t> music = Both({5, -7, 11, 13, -17});
    const std::vector<int16_t> click =
        Both({1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000});
    SoundMixer whole;
    whole.PlayLoop(whole.AddClip(music));
    whole.PlayOnce(whole.AddClip(click));
    const std::vector<int16_t> expected = MixFrames(whole, 40);
    // A new mixer for each size starts both sounds from their first frame, as the one-block mix
    // did.
    for (const size_t size : {size_t{1}, size_t{4}, size_t{5}, size_t{7}}) {
        std::vector<int16_t> joined;
        SoundMixer mixer;
        mixer.PlayLoop(mixer.AddClip(music));
        mixer.PlayOnce(mixer.AddClip(click));
        while (joined.size() < expected.size()) {
            const std::vector<int16_t> block = MixFrames(mixer, size);
            joined.insert(joined.end(), block.begin(), block.end());
        }
        // The last block may overshoot: six blocks of 7 make 42 frames, so the two beyond 40 are
        // cut before comparing.
        joined.resize(expected.size());
        EXPECT_TRUE(SameMix(joined, expected)) << "blocks of " << size << " frames";
    }
}

} // namespace
} // namespace quillory::testing
