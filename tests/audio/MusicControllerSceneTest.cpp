// The sound controller in the app's real scenes, with the real clips mixed in memory: the stored
// setting applied at start, the board's sound switch, and a later scene's copy of the controller
// removing itself without touching the music that plays.
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "backend/headless/HeadlessAudio.h"
#include "backend/sdl/SdlAssetLoader.h"
#include "backend/services/ZstdCompressor.h"
#include "board/ColoringBookManager.h"
#include "engine/AssetCache.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "scenes/MainScene.h"
#include "scenes/PaintScene.h"
#include "scenes/SceneList.h"
#include "shell/MusicController.h"
#include "tests/audio/SoundCheck.h"
#include "tests/board/BoardHarness.h"
#include "tests/browser/BrowserTestKit.h"
#include "tests/browser/ScrollListManagerProbe.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/MemoryBacking.h"

namespace quillory::testing {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// In units of 16-bit samples, whose largest value is 32767.
constexpr int kLoud = 1000; // the music's peak over a few frames is far above this
constexpr std::string_view kMusicSetting = "MusicSetting";

// Runs the app's scenes on an engine whose preferences and sound live in memory, so a test can
// look at the stored entries and the mixed samples directly. A test opens a scene, lets frames
// pass and then compares the volume, the stored value and the loudest sample.
class SoundScenes : public ::testing::Test {
protected:
    // The starting preferences have to be in place before the cache is built on them, which the
    // order of the members ensures: stored_ is declared ahead of preferences_.
    explicit SoundScenes(StoredPreferences initial = {})
        : stored_(std::move(initial)), preferences_(std::make_unique<MemoryBacking>(stored_)) {
        ScrollListManagerProbe::ForgetCaches();
        engine_.SetPreferences(&preferences_);
        engine_.SetAudio(&audio_);
        engine_.SetAppServices(&app_);
        engine_.SetLog(&log_);
        engine_.SetAssets(&assets_);
        engine_.SetCompressor(&compressor_);
        // Registering the whole list lets a test move from the menu to the board by name within
        // one engine, as the app does.
        for (SceneEntry& scene : AllScenes()) {
            engine_.RegisterScene(std::move(scene.name), std::move(scene.build));
        }
    }

    // Each frame's game time is mixed right after it, as the headless host does.
    void Frames(int count, const PointerState& pointer = {}) {
        for (int i = 0; i < count; ++i) {
            engine_.RunFrame(pointer, kFrameSeconds, drawer_);
            audio_.Advance(kFrameSeconds);
        }
    }
    // The loudest sample heard over the next frames.
    int Listen(int frames) {
        // Without this, loud music from before a switch would still count towards the peak and
        // hide the silence after it.
        audio_.ForgetHeard();
        Frames(frames);
        return Peak(audio_.Heard());
    }
    void OpenMenu() {
        engine_.LoadSceneNow(std::string(kMainSceneName));
        Frames(1);
    }
    void OpenBoard() {
        // These are static members that the board takes its picture from, so they are set before
        // the scene is loaded.
        ColoringBookManager::ID = "PaintingList0";
        ColoringBookManager::maskTexIndex = -1;
        engine_.LoadSceneNow(kPaintSceneName);
        Frames(1);
    }
    // Takes two frames, a press and then a release at the same point, the centre of the object's
    // rectangle on screen. The scene must be open already. A missing name fails the test but
    // returns just from this helper, so the caller's next lines still run.
    void Click(std::string_view name) {
        SceneObject* object = engine_.GetServices().scenes->FindObject(name);
        ASSERT_NE(object, nullptr) << name;
        const Vec2 at = engine_.GetServices().ui->ScreenRect(*object).Center();
        Frames(1, {true, true, false, at});
        Frames(1, {false, false, true, at});
    }
    // Reads the backing entries rather than the cache, so it shows what was really stored. An
    // empty result means no entry at all, which differs from a stored 0.
    std::optional<int> StoredValue() const {
        const auto found = stored_.entries.find(std::string(kMusicSetting));
        return found == stored_.entries.end() ? std::nullopt : std::optional(std::get<int>(found->second));
    }
    int CountObjects(std::string_view name) const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise. Counting shows a second object of the
        // same name, which a search by name would not.
        engine_.GetServices().scenes->ForEachObject(
            [&](SceneObject& object) { count += object.Name() == name; });
        return count;
    }
    float Volume() const { return audio_.ListenerVolume(); }

    StoredPreferences stored_;
    PreferenceCache preferences_;
    HeadlessAudio audio_;
    SdlAssetLoader loader_{kTestAssets, &log_, &audio_};
    AssetCache assets_{loader_};
    RecordingApp app_;
    RecordingLog log_;
    ZstdCompressor compressor_;
    NullDrawer drawer_;
    // Declared last and so destroyed first, while the services it was given pointers to still
    // exist.
    Engine engine_{EngineConfig{1280, 720, 3}};
};

TEST_F(SoundScenes, AFreshInstallStartsWithSoundOnAndStoresNothingUntilTheSwitchIsUsed) {
    OpenMenu();
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_GT(Listen(20), kLoud) << "the menu's music is heard";
    OpenBoard();
    Frames(5);
    // The message is evaluated just when the check fails, and then the optional holds a value to
    // print.
    EXPECT_FALSE(loader_.FirstFailure().has_value()) << *loader_.FirstFailure();
    // Shows that saving does happen in this session; otherwise the missing entry below would prove
    // nothing.
    EXPECT_GT(stored_.stores, 0) << "other settings were flushed meanwhile";
    EXPECT_EQ(StoredValue(), std::nullopt);
}

TEST_F(SoundScenes, SwitchingTwiceReturnsToSoundOnWithOneStored) {
    OpenBoard();
    // The music must be loud beforehand, so that the silence after the click is the switch's
    // doing.
    ASSERT_GT(Listen(5), kLoud);

    Click("MusicButton");
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_EQ(StoredValue(), 0);
    EXPECT_EQ(audio_.Mixer().OneShotsPlaying(), 1u) << "the button's click was played";
    EXPECT_EQ(Listen(10), 0) << "neither the click nor the music is heard";
    // The switch acts on the listener volume and leaves the loop running, which is why the second
    // click brings the sound back at once.
    ASSERT_TRUE(audio_.Mixer().Loop().has_value()) << "the music plays on, silenced";

    Click("MusicButton");
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_EQ(StoredValue(), 1);
    EXPECT_GT(Listen(5), kLoud);
}

TEST_F(SoundScenes, ALaterScenesControllerLeavesTheFirstAndItsMusicUntouched) {
    OpenMenu();
    // Moves the music well past its start, so that a restart would show in its position.
    Frames(20);
    MusicController* const first = MusicController::USE;
    ASSERT_NE(first, nullptr);
    AudioSource* const source = first->soundSource;
    ASSERT_NE(source, nullptr);
    const std::optional<SoundMixer::LoopState> before = audio_.Mixer().Loop();
    ASSERT_TRUE(before.has_value());
    // Taken together with the loop's state, with no frame in between, so both counts start from
    // the same moment.
    const uint64_t mixedBefore = audio_.FramesMixed();

    OpenBoard();
    const int heard = Listen(20);
    EXPECT_EQ(MusicController::USE, first);
    EXPECT_EQ(first->soundSource, source);
    EXPECT_EQ(CountObjects("MusicController"), 1) << "the board's own copy is gone";
    const std::optional<SoundMixer::LoopState> after = audio_.Mixer().Loop();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->clip, before->clip);
    // The board's first frame and the 20 listened to are 21 steps of 735 sample frames, and the
    // loop must have advanced by exactly what was mixed. Starting again would lose the frames
    // played in the menu.
    EXPECT_EQ(after->framesPlayed, before->framesPlayed + (audio_.FramesMixed() - mixedBefore))
        << "the music went on without starting again";
    EXPECT_GT(heard, kLoud);
}

struct StoredCase {
    std::string name;
    std::optional<int> stored;
    float volume;
    bool heard;
};
void PrintTo(const StoredCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"stored", c.stored}, testing::Field{"volume", c.volume},
                       testing::Field{"heard", c.heard});
}

// SoundScenes is already a test fixture, so just the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StoredMusicSetting : public SoundScenes, public ::testing::WithParamInterface<StoredCase> {
protected:
    // The parameter is readable this early because the framework sets it before it builds the
    // fixture. Initial is static since it runs before the base class exists.
    StoredMusicSetting() : SoundScenes(Initial(GetParam().stored)) {}
    static StoredPreferences Initial(std::optional<int> setting) {
        StoredPreferences initial;
        // With no setting the entry is left out altogether, so the controller meets a fresh
        // install and not a stored default.
        if (setting) {
            initial.entries[std::string(kMusicSetting)] = *setting;
        }
        return initial;
    }
};

TEST_P(StoredMusicSetting, IsAppliedWhenTheControllerIsCreated) {
    OpenMenu();
    EXPECT_EQ(Volume(), GetParam().volume);
    const int peak = Listen(20);
    // One comparison serves loud and silent cases alike: for Off the peak must not exceed 1000,
    // for the others it must.
    EXPECT_EQ(peak > kLoud, GetParam().heard) << "peak " << peak;
    EXPECT_TRUE(audio_.Mixer().Loop().has_value()) << "the music plays either way";
    // For Absent this means there is still no entry after the menu has run.
    EXPECT_EQ(StoredValue(), GetParam().stored) << "applying the setting does not store it";
}

INSTANTIATE_TEST_SUITE_P(SoundScenes, StoredMusicSetting,
                         ::testing::Values(StoredCase{"Absent", std::nullopt, 1.0f, true},
                                           StoredCase{"On", 1, 1.0f, true},
                                           StoredCase{"Off", 0, 0.0f, false}),
                         CaseName{});

} // namespace
} // namespace quillory::testing
