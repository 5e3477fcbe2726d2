// The app services of a browser page: the screen is the page in device pixels, folders are in
// the page's file system (the data folder kept in IndexedDB, the cache in memory), a URL opens in
// a new tab, and a page cannot quit: asking to is taken as leaving for a while, so the app stores
// what it has, as when the page is hidden.
#pragma once

#include <string>
#include <utility>

#include "platform/App.h"

namespace quillory {

class WebAppServices : public AppServices {
public:
    WebAppServices(int width, int height, std::string dataFolder, std::string cacheFolder, Log& log)
        : width_(width), height_(height), dataFolder_(std::move(dataFolder)),
          cacheFolder_(std::move(cacheFolder)), log_(log) {}

    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void Quit() override { quitAsked_ = true; }
    void OpenUrl(std::string_view url) override;
    std::string PersistentDataFolder() const override { return dataFolder_; }
    std::string TemporaryCacheFolder() const override;
    PlatformKind Kind() const override { return PlatformKind::Browser; }

    // Whether the app asked to quit since the last call.
    bool TakeQuitAsked() { return std::exchange(quitAsked_, false); }
    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    int width_;
    int height_;
    std::string dataFolder_;
    std::string cacheFolder_;
    Log& log_;
    bool quitAsked_ = false;
};

} // namespace quillory
