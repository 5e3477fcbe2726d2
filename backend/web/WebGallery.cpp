/*
 * Writes an encoded image into an album folder under the data folder, creating the folder when
 * needed, and logs the outcome, the only report of a failure.
 */
#include "backend/web/WebGallery.h"

#include <filesystem>
#include <fstream>

namespace quillory {

void WebGallery::SaveImage(std::span<const uint8_t> encodedImage, std::string_view album,
                           std::string_view fileName) {
    const std::filesystem::path name = std::filesystem::path(std::string(fileName)).filename();
    const std::filesystem::path folder = std::filesystem::path(folder_) / std::string(album);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(encodedImage.data()),
              static_cast<std::streamsize>(encodedImage.size()));
    // Closing flushes the buffered bytes, so a write that fails only at this point still shows in
    // the check below.
    out.close();
    if (error || !out) {
        log_.Warning("The gallery could not keep " + (folder / name).string());
        return;
    }
    log_.Info("Kept in the gallery: " + (folder / name).string());
}

} // namespace quillory
