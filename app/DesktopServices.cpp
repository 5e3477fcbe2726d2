#include "app/DesktopServices.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillory {

namespace {

// Starts `xdg-open url` in a grandchild, so no zombie is left and the app does not wait for it.
bool Launch(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

DesktopServices::DesktopServices(int width, int height, std::string dataFolder, std::string cacheFolder,
                                 Log& log, UrlOpening opening)
    : width_(width), height_(height), dataFolder_(std::move(dataFolder)),
      cacheFolder_(std::move(cacheFolder)), log_(log), opening_(opening) {}

void DesktopServices::OpenUrl(std::string_view url) {
    const std::string text(url);
    if (opening_ == UrlOpening::LogOnly) {
        log_.Info("Not opening " + text + " (headless)");
        return;
    }
    log_.Info("Opening " + text);
    if (!Launch(text)) {
        log_.Warning("Could not start xdg-open for " + text);
    }
}

std::string DesktopServices::TemporaryCacheFolder() const {
    // Made when first asked for; a failure shows when the caller writes there.
    std::error_code ignored;
    std::filesystem::create_directories(cacheFolder_, ignored);
    return cacheFolder_;
}

} // namespace quillory
