// WAV files that hold no whole frame of sound: SDL hands back no buffer for them, and the decoder
// must give an empty clip for every layout, converted or not, instead of copying from nothing.
#include "backend/sdl/WavDecoder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

#include "backend/headless/HeadlessAudio.h"
#include "backend/headless/WavFile.h"
#include "backend/sdl/SdlAssetLoader.h"
#include "tests/audio/SoundCheck.h"
#include "tests/storage/TestSupport.h"

namespace quillory {
namespace {

using testing::CaseName;
using testing::Peak;
using testing::TempFolder;

struct SilentFile {
    std::string name;
    std::vector<int16_t> samples; // interleaved, as written into the data chunk
    int rate;
    int channels;
};

void PrintTo(const SilentFile& c, std::ostream* out) {
    *out << c.name;
}

class SilentWav : public ::testing::TestWithParam<SilentFile> {
protected:
    std::string Write() const {
        std::string path = (folder / "silent.wav").string();
        EXPECT_TRUE(WriteWav(path, GetParam().samples, GetParam().rate, GetParam().channels));
        return path;
    }
    TempFolder folder;
};

TEST_P(SilentWav, DecodesToAnEmptyClip) {
    const auto samples = DecodeWav(Write(), {HeadlessAudio::kRate, 2});
    ASSERT_TRUE(samples.has_value()) << "a WAV file with no sound in it is not a broken file";
    EXPECT_TRUE(samples->empty()) << samples->size() << " samples from nothing";
}

TEST_P(SilentWav, LoadsAsAClipThatPlaysNothing) {
    const std::string path = Write();
    HeadlessAudio audio;
    SdlAssetLoader loader(folder.Path(), nullptr, &audio);
    const std::shared_ptr<AudioClip> clip = loader.LoadClip("silent.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(loader.FirstFailure().has_value()) << *loader.FirstFailure();
    EXPECT_EQ(audio.Mixer().ClipFrames(clip->id), 0u);
    audio.PlayOneShot(*clip);
    audio.PlayLoop(*clip);
    audio.Advance(0.05);
    EXPECT_EQ(Peak(audio.Heard()), 0);
    EXPECT_EQ(audio.Mixer().OneShotsPlaying(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Audio, SilentWav,
                         ::testing::Values(SilentFile{"EmptyInTheMixLayout", {}, HeadlessAudio::kRate, 2},
                                           SilentFile{"EmptyMonoToResample", {}, 22050, 1},
                                           SilentFile{"HalfAStereoFrame", {1200}, HeadlessAudio::kRate, 2}),
                         CaseName{});

// A data chunk that claims far more bytes than the file holds (a cut-off download, a damaged asset)
// decodes to the frames the file does hold, as the same file with its true length does, and is
// not taken at its word: SDL would allocate the claimed 4 GiB before reading.
TEST(WavDecoder, ADataChunkClaimingMoreThanTheFileDecodesWhatIsThere) {
    TempFolder folder;
    const std::string whole = (folder / "whole.wav").string();
    ASSERT_TRUE(WriteWav(whole, std::vector<int16_t>{100, -100, 2000, -2000, 30000, -30000}, 22050, 2));
    std::ifstream in(whole, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    constexpr size_t kDataLength = 40; // the canonical 44-byte header ends with the data chunk's length
    ASSERT_EQ(std::string(bytes.begin() + kDataLength - 4, bytes.begin() + kDataLength), "data");
    for (size_t i = 0; i < 4; ++i) {
        bytes[kDataLength + i] = char(0xFF);
    }
    const std::string claiming = (folder / "claiming.wav").string();
    std::ofstream(claiming, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));

    const auto expected = DecodeWav(whole, {HeadlessAudio::kRate, 2});
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(DecodeWav(claiming, {HeadlessAudio::kRate, 2}), expected);
}

} // namespace
} // namespace quillory
