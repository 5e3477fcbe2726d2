// The command line of the quillory program and the folders it falls back to:
//   quillory [--headless] [--size WxH] [--data-dir DIR] [--seed N] [--script FILE] [--export DIR]
//   quillory --help | --version
// Parsing never exits: it returns what it found or says what is wrong, for main() to report.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillory {

enum class Display { Window, Headless };

// The smallest and largest window side in pixels, for --size and the script's resize.
inline constexpr int kMinSide = 16;
inline constexpr int kMaxSide = 8192;

struct Options {
    Display display = Display::Window;
    int width = 1280; // window or offscreen size in pixels
    int height = 720;
    std::string dataFolder; // persistent data; created when missing
    uint64_t seed = 1;
    std::optional<std::string> script;
    std::optional<std::string> exportFolder; // write the stored pictures there instead of running
    bool helpAsked = false;
    bool versionAsked = false;
};

struct OptionsResult {
    std::optional<Options> options; // none when the command line is wrong
    std::string error;              // what is wrong, one line
};

// Looks an environment variable up; nullptr when unset. Tests pass their own.
using EnvironmentLookup = std::function<const char*(const char*)>;

OptionsResult ParseOptions(std::span<const std::string_view> arguments, const EnvironmentLookup& environment);

// $XDG_DATA_HOME/quillory, else ~/.local/share/quillory.
std::string DefaultDataFolder(const EnvironmentLookup& environment);
// $XDG_CACHE_HOME/quillory, else ~/.cache/quillory.
std::string DefaultCacheFolder(const EnvironmentLookup& environment);

std::string_view UsageText();

} // namespace quillory
