/*
 * Logs each URL before the page opens it, and creates the cache folder on request, returning its
 * path even if creation fails.
 */
#include "backend/web/WebAppServices.h"

#include <filesystem>

#include "backend/web/WebPage.h"

namespace quillory {

void WebAppServices::OpenUrl(std::string_view url) {
    log_.Info("Opening " + std::string(url) + " in a new tab");
    page::OpenInNewTab(url);
}

std::string WebAppServices::TemporaryCacheFolder() const {
    std::error_code ignored;
    std::filesystem::create_directories(cacheFolder_, ignored);
    return cacheFolder_;
}

} // namespace quillory
