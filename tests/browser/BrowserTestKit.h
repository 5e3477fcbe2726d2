// Services the browser and menu tests share: app services that record the URLs opened, a
// preference store that counts the string reads per key (a read is a thumbnail decode), assets
// held in memory, and pictures made of one colour.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pixels/Base64.h"
#include "platform/App.h"
#include "platform/Assets.h"
#include "platform/Graphics.h"
#include "platform/Preferences.h"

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

// Names a parameterised test after its case's `name` field.
struct CaseName {
    template <typename Info> std::string operator()(const Info& tested) const { return tested.param.name; }
};

inline constexpr int kThumbnailWidth = 1024;
inline constexpr int kThumbnailHeight = 576;

// A canvas of width x height pixels, every one of them `rgba`, in the stored record's layout.
inline std::vector<uint8_t> FlatCanvas(std::array<uint8_t, 4> rgba, int width = kThumbnailWidth,
                                       int height = kThumbnailHeight) {
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        std::copy(rgba.begin(), rgba.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return bytes;
}

inline std::string FlatRecord(std::array<uint8_t, 4> rgba) {
    return EncodeBase64(FlatCanvas(rgba));
}

} // namespace quillory::testing
