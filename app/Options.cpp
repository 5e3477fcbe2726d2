/*
 * Turns the command line into an Options value or a one-line error, and works out the default data
 * and cache folders. ParseOptions walks the arguments once, setting flags itself and handing each
 * option that takes a value to ApplyValue, which checks and stores it. The first mistake ends the
 * walk. The environment is read only through the lookup passed in, and the default data folder is
 * filled in after the walk.
 */
#include "app/Options.h"

#include <charconv>

#include "app/Echo.h"

namespace quillory {

namespace {

bool ParseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not belong to the number, so the end is
    // checked as well: "720px" reads as 720 but is still refused. Empty text is an error too.
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
    const size_t x = text.find('x');
    int width = 0;
    int height = 0;
    // The split is at the first 'x': "1280x720" gives 1280 and 720, while "800x600x2" fails
    // because "600x2" is not a whole number. A negative side does parse, and the kMinSide test
    // then refuses it.
    if (x == std::string_view::npos || !ParseInt(text.substr(0, x), width) ||
        !ParseInt(text.substr(x + 1), height) || width < kMinSide || height < kMinSide || width > kMaxSide ||
        height > kMaxSide) {
        return std::nullopt;
    }
    return std::pair{width, height};
}

std::optional<uint64_t> ParseSeed(std::string_view text) {
    uint64_t seed = 0;
    // For an unsigned type from_chars accepts no minus sign, so "-1" fails instead of wrapping to
    // a huge seed. A number too large for 64 bits is reported as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return seed;
}

std::string FolderUnder(const EnvironmentLookup& environment, const char* variable,
                        std::string_view homeRelative) {
    // Only an absolute base counts; an unset, empty or relative one falls through to HOME. With
    // HOME missing as well, the folder lies under the current directory, such as
    // "./.cache/quillory".
    if (const char* base = environment(variable); base != nullptr && base[0] == '/') {
        return std::string(base) + "/quillory";
    }
    const char* home = environment("HOME");
    return std::string(home != nullptr && home[0] != '\0' ? home : ".") + "/" + std::string(homeRelative) +
           "/quillory";
}

// Applies an option that takes a value; false (with the error filled in) when the value is bad.
bool ApplyValue(std::string_view name, std::string_view value, Options& options, std::string& error) {
    if (name == "--size") {
        const auto size = ParseSize(value);
        if (!size) {
            error = "--size wants WxH, each " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                    ", not '" + Echo(value) + "'";
            return false;
        }
        options.width = size->first;
        options.height = size->second;
    } else if (name == "--seed") {
        const auto seed = ParseSeed(value);
        if (!seed) {
            error = "--seed wants a whole number >= 0, not '" + Echo(value) + "'";
            return false;
        }
        options.seed = *seed;
    } else if (value.empty()) {
        // Tested after --size and --seed, whose parsers refuse empty text with their own messages,
        // and before the options that would store any text as it is.
        error = std::string(name) + " wants a non-empty value";
        return false;
    } else if (name == "--data-dir") {
        options.dataFolder = value;
    } else if (name == "--export") {
        options.exportFolder = std::string(value);
    } else {
        // Whatever name is left is taken for --script, so a new option that takes a value needs
        // its own branch above as well as a place in the list in ParseOptions.
        options.script = std::string(value);
    }
    return true;
}

} // namespace

OptionsResult ParseOptions(std::span<const std::string_view> arguments,
                           const EnvironmentLookup& environment) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--headless") {
            options.display = Display::Headless;
            continue;
        }
        // Parsing goes on after this, so a mistake later on the line is still an error. A repeated
        // option simply overwrites the earlier value.
        if (argument == "--help" || argument == "-h") {
            options.helpAsked = true;
            continue;
        }
        if (argument == "--version") {
            options.versionAsked = true;
            continue;
        }
        if (argument != "--size" && argument != "--data-dir" && argument != "--seed" &&
            argument != "--script" && argument != "--export") {
            return {std::nullopt, "unknown option '" + Echo(argument) + "'"};
        }
        if (i + 1 == arguments.size()) {
            return {std::nullopt, std::string(argument) + " wants a value"};
        }
        std::string error;
        // The next argument is consumed whatever it looks like: "--script --headless" names a
        // script called "--headless" and leaves the display unchanged.
        if (!ApplyValue(argument, arguments[++i], options, error)) {
            return {std::nullopt, error};
        }
    }
    // Empty can only mean that --data-dir was not given, as ApplyValue refuses an empty value.
    if (options.dataFolder.empty()) {
        options.dataFolder = DefaultDataFolder(environment);
    }
    return {options, {}};
}

std::string DefaultDataFolder(const EnvironmentLookup& environment) {
    return FolderUnder(environment, "XDG_DATA_HOME", ".local/share");
}

std::string DefaultCacheFolder(const EnvironmentLookup& environment) {
    return FolderUnder(environment, "XDG_CACHE_HOME", ".cache");
}

// The view points at a string literal, so it stays valid for the whole run. The default size and
// seed quoted here repeat the initial values in Options and must change with them.
std::string_view UsageText() {
    return "usage: quillory [--headless] [--size WxH] [--data-dir DIR] [--seed N] [--script FILE] [--export "
           "DIR]\n"
           "       quillory --help | --version\n"
           "  --headless       draw offscreen, without a window\n"
           "  --size WxH       window or offscreen size in pixels (default 1280x720)\n"
           "  --data-dir DIR   folder for saved pictures and settings\n"
           "                   (default $XDG_DATA_HOME/quillory or ~/.local/share/quillory)\n"
           "  --seed N         seed of the random numbers (default 1)\n"
           "  --script FILE    run the commands in FILE, then exit\n"
           "  --export DIR     write every stored picture into DIR as KEY.png (and KEY-page.png\n"
           "                   with its page's outline), then exit; nothing else starts\n"
           "  --help, -h       print this and exit\n"
           "  --version        print the version and exit\n";
}

} // namespace quillory
