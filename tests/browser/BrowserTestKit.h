// Services the browser and scene tests share: app services that record the URLs opened, a
// preference store that counts the string reads per key (a read is a thumbnail decode), assets
// held in memory, finding and clicking a scene's objects by name, and the stored record of a
// picture of one colour.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "pixels/Base64.h"
#include "platform/App.h"
#include "platform/Assets.h"
#include "platform/Graphics.h"
#include "platform/Preferences.h"
#include "tests/support/PictureRows.h"

namespace quillory::testing {

class RecordingApp : public AppServices {
public:
    int ScreenWidth() const override { return 1280; }
    int ScreenHeight() const override { return 720; }
    void Quit() override { ++quits; }
    void OpenUrl(std::string_view url) override { urls.emplace_back(url); }
    std::string PersistentDataFolder() const override { return "data"; }
    std::string TemporaryCacheFolder() const override { return "cache"; }
    PlatformKind Kind() const override { return PlatformKind::Desktop; }

    std::vector<std::string> urls;
    int quits = 0;
};

// Hands out a small picture per path (the same one each time) and a clip named after its file.
class MemoryAssets : public AssetLoader {
public:
    std::shared_ptr<Texture> LoadTexture(std::string_view path) override {
        auto& texture = textures[std::string(path)];
        if (texture == nullptr) {
            texture = std::make_shared<Texture>(8, 8);
        }
        return texture;
    }
    std::shared_ptr<AudioClip> LoadClip(std::string_view path) override {
        return std::make_shared<AudioClip>(AudioClip{std::string(path), 1});
    }
    std::map<std::string, std::shared_ptr<Texture>> textures;
};

class CountingPreferences : public PreferenceStore {
public:
    explicit CountingPreferences(PreferenceStore& inner) : inner_(inner) {}

    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override { return inner_.GetInt(key, fallback); }
    void SetInt(std::string_view key, int value) override { inner_.SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        ++stringReads[std::string(key)];
        readOrder.emplace_back(key);
        return inner_.GetString(key, fallback);
    }
    void SetString(std::string_view key, std::string value) override {
        inner_.SetString(key, std::move(value));
    }
    bool Flush() override {
        ++flushes;
        return inner_.Flush();
    }
    bool Keeping() const override { return inner_.Keeping(); }

    int ReadsOf(const std::string& key) const {
        const auto found = stringReads.find(key);
        return found == stringReads.end() ? 0 : found->second;
    }

    mutable std::map<std::string, int> stringReads;
    mutable std::vector<std::string> readOrder; // every string read, oldest first
    int flushes = 0;

private:
    PreferenceStore& inner_;
};

// A real scene's object by name; a missing one throws, which fails the test.
inline SceneObject& FindByName(const Engine& engine, std::string_view name) {
    SceneObject* found = engine.GetServices().scenes->FindObject(name);
    if (found == nullptr) {
        throw std::runtime_error("no object named " + std::string(name));
    }
    return *found;
}

// A press and a release, a frame of 1/60 s each, at the middle of the object's rectangle on the
// screen.
inline void ClickByName(Engine& engine, FrameDrawer& drawer, std::string_view name) {
    const Vec2 at = engine.GetServices().ui->ScreenRect(FindByName(engine, name)).Center();
    engine.RunFrame({true, true, false, at}, 1.0 / 60.0, drawer);
    engine.RunFrame({false, false, true, at}, 1.0 / 60.0, drawer);
}

// Names a parameterised test after its case's `name` field.
struct CaseName {
    template <typename Info> std::string operator()(const Info& tested) const { return tested.param.name; }
};

inline constexpr int kThumbnailWidth = 1024;
inline constexpr int kThumbnailHeight = 576;

// The stored record of a thumbnail-sized canvas of one colour.
inline std::string FlatRecord(pictures::Rgba colour) {
    return EncodeBase64(pictures::Flat(kThumbnailWidth, kThumbnailHeight, colour).bytes);
}

} // namespace quillory::testing
