/*
 * Answers a save request with one warning and leaves the image bytes untouched; nothing is
 * returned, so the log line is the only result.
 */
#include "backend/devices/DesktopGallery.h"

#include <string>

namespace quillory {

void DesktopGallery::SaveImage(std::span<const uint8_t> encodedImage, std::string_view album,
                               std::string_view fileName) {
    log_.Warning("No gallery on the desktop: " + std::string(fileName) + " (" +
                 std::to_string(encodedImage.size()) + " bytes) was not filed into album " +
                 std::string(album));
}

} // namespace quillory
