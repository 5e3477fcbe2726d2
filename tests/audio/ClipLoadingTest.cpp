// Loading the scenes' sounds from the real assets folder through either output: every clip loads
// with an id its output knows, and a file that is missing or not a sound fails like a broken picture.
#include <SDL.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "backend/headless/HeadlessAudio.h"
#include "backend/sdl/SdlAssetLoader.h"
#include "backend/sdl/SdlMixerAudio.h"
#include "scenes/Content.h"
#include "tests/audio/SoundCheck.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

enum class OutputKind { Memory, Device };

struct OutputCase {
    std::string name;
    OutputKind kind;
};
void PrintTo(const OutputCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name);
}

class ClipLoading : public ::testing::TestWithParam<OutputCase> {
protected:
    ClipLoading() {
        if (GetParam().kind == OutputKind::Memory) {
            memory_ = std::make_unique<HeadlessAudio>();
        } else {
            device_ = std::make_unique<SdlMixerAudio>(nullptr);
        }
    }
    ClipStore& Clips() { return memory_ != nullptr ? static_cast<ClipStore&>(*memory_) : *device_; }

    std::unique_ptr<HeadlessAudio> memory_;
    std::unique_ptr<SdlMixerAudio> device_;
};

TEST_P(ClipLoading, EverySoundTheScenesCarryLoads) {
    SdlAssetLoader loader(kTestAssets, nullptr, &Clips());
    std::set<int> ids;
    for (const std::string_view path : {content::kClickSound, content::kCameraSound, content::kMusicLoop}) {
        const std::shared_ptr<AudioClip> clip = loader.LoadClip(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_EQ(clip->name, path);
        EXPECT_TRUE(ids.insert(clip->id).second) << path << " got the id of an earlier clip: " << clip->id;
        if (memory_ != nullptr) {
            EXPECT_TRUE(memory_->Mixer().HasClip(clip->id)) << path;
        }
    }
    EXPECT_FALSE(loader.FirstFailure().has_value()) << *loader.FirstFailure();
}

struct BrokenFile {
    std::string name;
    std::string file;
    std::string bytes; // written into the file; empty: the file is not there at all
};

// The broken files a folder may hold, each tried through both outputs.
const BrokenFile kBrokenFiles[] = {
    {"Missing", "gone.wav", ""},
    {"NotASound", "notes.wav", "a list of things to buy"},
    {"TruncatedHeader", "cut.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
};

TEST_P(ClipLoading, ABrokenSoundFileIsAFailedAsset) {
    for (const BrokenFile& broken : kBrokenFiles) {
        TempFolder folder;
        if (!broken.bytes.empty()) {
            std::ofstream((folder / broken.file).string(), std::ios::binary) << broken.bytes;
        }
        SdlAssetLoader loader(folder.Path(), nullptr, &Clips());
        EXPECT_EQ(loader.LoadClip(broken.file), nullptr) << broken.name;
        ASSERT_TRUE(loader.FirstFailure().has_value()) << broken.name;
        EXPECT_EQ(*loader.FirstFailure(), (folder / broken.file).string()) << broken.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Audio, ClipLoading,
                         ::testing::Values(OutputCase{"InMemory", OutputKind::Memory},
                                           OutputCase{"SdlMixer", OutputKind::Device}),
                         CaseName{});

// The memory output decodes to 44.1 kHz stereo: a 22.05 kHz mono file gives twice its frames, the
// same sound on both sides.
TEST(HeadlessClips, AreDecodedToTheMixFormatAtTheirFullLength) {
    HeadlessAudio audio;
    SdlAssetLoader loader(kTestAssets, nullptr, &audio);
    const std::string path = std::string(kTestAssets) + "/" + std::string(content::kClickSound);
    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &bytes, &length), nullptr) << SDL_GetError();
    SDL_FreeWAV(bytes);
    ASSERT_EQ(spec.format, AUDIO_S16LSB);
    const size_t fileFrames = length / (sizeof(int16_t) * spec.channels);
    const double ratio = static_cast<double>(HeadlessAudio::kRate) / spec.freq;

    const std::shared_ptr<AudioClip> click = loader.LoadClip(content::kClickSound);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(audio.Mixer().ClipFrames(click->id),
              static_cast<size_t>(static_cast<double>(fileFrames) * ratio));

    audio.PlayOneShot(*click);
    audio.Advance(0.08);
    const std::span<const int16_t> heard = audio.Heard();
    EXPECT_GT(Peak(heard), 1000) << "the click is heard";
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
        ASSERT_EQ(heard[i], heard[i + 1]) << "a mono file sounds the same on both sides; frame " << i / 2;
    }
}

} // namespace
} // namespace quillory::testing
