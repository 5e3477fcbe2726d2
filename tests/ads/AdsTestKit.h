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
#include "tests/board/BoardHarness.h"
#include "tests/support/FlatTexture.h"
#include "tests/support/MemoryBacking.h"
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
            texture = samples::FlatTexture(8, 8, {0.5f, 0.5f, 0.5f, 1.0f});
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
    int ScreenWidth() const override { return 1280; }
    int ScreenHeight() const override { return 720; }
    void Quit() override {}
    void OpenUrl(std::string_view url) override { (void)url; }
    std::string PersistentDataFolder() const override { return "/data"; }
    std::string TemporaryCacheFolder() const override { return "/cache"; }
    PlatformKind Kind() const override { return PlatformKind::Desktop; }
};

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// An engine of 1280 x 720 with the services the ads and the menu need; the ad network is the test's.
class AdsEngine {
public:
    AdsEngine() : preferences(std::make_unique<MemoryBacking>(stored)), engine({1280, 720, 3}) {
        engine.SetPreferences(&preferences);
        engine.SetAudio(&audio);
        engine.SetAppServices(&app);
        engine.SetAssets(&assets);
        engine.SetLog(&log);
        engine.SetCompressor(&compressor);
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
    void Frame(PointerState pointer = {}) { engine.RunFrame(pointer, kFrameSeconds, drawer); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Runs frames until the game clock has moved on by `seconds` from now.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrameSeconds))); }
    // A press and a release at the middle of the object's rectangle on the screen.
    void Click(std::string_view name) { ClickAt(Platform().ui->ScreenRect(Find(name)).Center()); }
    void ClickAt(Vec2 at) {
        Frame({true, true, false, at});
        Frame({false, false, true, at});
    }

    StoredPreferences stored;
    PreferenceCache preferences;
    RecordingAudio audio;
    AppOfSize app;
    StandInAssets assets;
    RecordingLog log;
    ZstdCompressor compressor; // the board keeps its history with it
    NullDrawer drawer;
    Engine engine; // last: it goes first, while the services it was given still live
};

} // namespace quillory::testing
