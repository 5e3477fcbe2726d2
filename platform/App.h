// Application-wide services: screen size, quitting, opening a URL, folders, the platform's kind,
// the log, and the notices the platform gives every component about the app as a whole.
#pragma once

#include <string>
#include <string_view>

namespace quillory {

enum class PlatformKind { Desktop, Android, Browser };
enum class LogLevel { Info, Warning, Error };

// Told to every component at once, on the main thread between frames (Component::OnAppNotice).
// Either may be the last the app hears before it is gone, so whatever must not be lost is stored
// then.
enum class AppNotice {
    Hidden,   // minimised, sent to the background, the page hidden: it may be ended unseen
    Quitting, // asked to end (window closed, a quit signal, the quit button, a script's end)
};

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual void Quit() = 0;
    virtual void OpenUrl(std::string_view url) = 0;
    virtual std::string PersistentDataFolder() const = 0;
    virtual std::string TemporaryCacheFolder() const = 0;
    virtual PlatformKind Kind() const = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    AppServices() = default;
    AppServices(const AppServices&) = default;
    AppServices& operator=(const AppServices&) = default;
    AppServices(AppServices&&) = default;
    AppServices& operator=(AppServices&&) = default;
};

class Log {
public:
    virtual ~Log() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
    void Info(std::string_view message) { Write(LogLevel::Info, message); }
    void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    void Error(std::string_view message) { Write(LogLevel::Error, message); }

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    Log() = default;
    Log(const Log&) = default;
    Log& operator=(const Log&) = default;
    Log(Log&&) = default;
    Log& operator=(Log&&) = default;
};

} // namespace quillory
