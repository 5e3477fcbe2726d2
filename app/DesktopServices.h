// The app services of a desktop run: the screen size, quitting after the current frame, folders
// for data and cache, and opening a web page with xdg-open (never through a shell).
#pragma once

#include <string>

#include "platform/App.h"

namespace quillory {

enum class UrlOpening {
    Launch,  // start the desktop's handler for the URL
    LogOnly, // headless runs: say what would be opened, start nothing
};

class DesktopServices : public AppServices {
public:
    DesktopServices(int width, int height, std::string dataFolder, std::string cacheFolder, Log& log,
                    UrlOpening opening);

    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void Quit() override { quitRequested_ = true; }
    void OpenUrl(std::string_view url) override;
    std::string PersistentDataFolder() const override { return dataFolder_; }
    std::string TemporaryCacheFolder() const override;
    PlatformKind Kind() const override { return PlatformKind::Desktop; }

    bool QuitRequested() const { return quitRequested_; }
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
    UrlOpening opening_;
    bool quitRequested_ = false;
};

} // namespace quillory
