// What the ads tests share: an engine running real frames (nothing is drawn: ads need no pixels
// here, only UI objects and clicks), stand-in pictures, a log and clicks on objects by name.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "shell/AdsManager.h"
#include "shell/ParentsGate.h"
#include "shell/ParentsGateOpener.h"
#include "tests/board/BoardHarness.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/PictureRows.h"
#include "tests/support/RecordingAudio.h"

namespace quillory::testing {

// A small flat picture per path; paths listed in `missing` cannot be read.
class StandInAssets : public AssetLoader {
public:
    std::shared_ptr<Texture> LoadTexture(std::string_view path) override {
        if (std::find(missing.begin(), missing.end(), path) != missing.end()) {
            return nullptr;
        }
        auto& texture = textures[std::string(path)];
        if (texture == nullptr) {
            texture = pictures::FlatTexture(8, 8, {127, 127, 127, 255});
        }
        return texture;
    }
    std::shared_ptr<AudioClip> LoadClip(std::string_view path) override {
        return std::make_shared<AudioClip>(AudioClip{std::string(path), 1});
    }
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::vector<std::string> missing;
};

class AppOfSize : public AppServices {
public:
    explicit AppOfSize(int w = 1280, int h = 720) : width(w), height(h) {}
    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }
    void Quit() override {}
    void OpenUrl(std::string_view url) override { (void)url; }
    std::string PersistentDataFolder() const override { return "/data"; }
    std::string TemporaryCacheFolder() const override { return "/cache"; }
    PlatformKind Kind() const override { return PlatformKind::Desktop; }

    int width;
    int height;
};

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// An engine (1280 x 720 unless told) with the services the ads and the menu need, the run's
// parents' check among them; the ad network is the test's. Background work (the menu's
// thumbnails) completes on the next frame, as in a scripted run.
class AdsEngine {
public:
    explicit AdsEngine(uint64_t seed = 3, int width = 1280, int height = 720)
        : preferences(std::make_unique<MemoryBacking>(stored)), app(width, height),
          engine({width, height, seed, CompletionTiming::NextFrame}) {
        engine.SetPreferences(&preferences);
        engine.SetAudio(&audio);
        engine.SetAppServices(&app);
        engine.SetAssets(&assets);
        engine.SetLog(&log);
        engine.SetCompressor(&compressor);
        parents.Attach(engine.GetServices());
        engine.SetParentsCheck(&parents);
        AdsManager::pacing = {}; // a new run: no ad has been shown or closed yet
    }

    const Services& Platform() const { return engine.GetServices(); }
    SceneObject* FindObject(std::string_view name) const { return Platform().scenes->FindObject(name); }
    SceneObject& Find(std::string_view name) const {
        SceneObject* found = FindObject(name);
        if (found == nullptr) {
            throw std::runtime_error("no object named " + std::string(name)); // fails the test
        }
        return *found;
    }
    void Frame(const PointerState& pointer = {}) { engine.RunFrame(pointer, kFrameSeconds, drawer); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Runs frames until the game clock has moved on by `seconds` from now.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrameSeconds))); }
    // Past the quiet first minutes after the start, when an interstitial may show at all.
    void PastQuietStart() { Seconds(AdPacing::kQuietStartSeconds); }
    // A press and a release at the middle of the object's rectangle on the screen.
    void Click(std::string_view name) { ClickAt(Platform().ui->ScreenRect(Find(name)).Center()); }
    void ClickAt(Vec2 at) {
        Frame({true, true, false, at});
        Frame({false, false, true, at});
    }
    ParentsGate* Gate() const { return ParentsGateOpener::OpenGate(*Platform().scenes); }
    // Answers the open parents' check rightly, or with a wrong answer, and lets its objects go.
    void AnswerGate(bool right) {
        const ParentsGate* open = Gate();
        if (open == nullptr) {
            throw std::runtime_error("no parents' check is open"); // fails the test
        }
        const int answer =
            right ? open->RightAnswer() : (open->RightAnswer() + 1) % ParentsGate::kAnswerCount;
        Click("GateAnswer" + std::to_string(answer));
        Frame();
    }

    StoredPreferences stored;
    PreferenceCache preferences;
    RecordingAudio audio;
    AppOfSize app;
    StandInAssets assets;
    RecordingLog log;
    ZstdCompressor compressor; // the board keeps its history with it
    NullDrawer drawer;
    ParentsGateOpener parents;
    Engine engine; // last: it goes first, while the services it was given still live
};

// A scene whose whole screen is one button counting its clicks: what a touch that gets through
// an overlay would reach.
inline void BuildTouchCounter(SceneControl& scenes, int& clicks) {
    scenes.CreateObject("EventSystem").Add<EventSystem>();
    SceneObject& button = scenes.CreateObject("MenuButton");
    auto& rect = button.Add<UiRect>();
    rect.anchor = rect.pivot = {0, 0};
    rect.size = {1280, 720};
    button.Add<UiImage>();
    button.Add<UiButton>().AddListener([&clicks] { ++clicks; });
}

} // namespace quillory::testing
