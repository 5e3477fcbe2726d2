// The device's picture gallery: an encoded image filed under an album and a file name. The call
// returns at once and reports nothing back; how the gallery files the picture is its own affair.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quillory {

class GalleryService {
public:
    virtual ~GalleryService() = default;
    virtual void SaveImage(std::span<const uint8_t> encodedImage, std::string_view album,
                           std::string_view fileName) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    GalleryService() = default;
    GalleryService(const GalleryService&) = default;
    GalleryService& operator=(const GalleryService&) = default;
    GalleryService(GalleryService&&) = default;
    GalleryService& operator=(GalleryService&&) = default;
};

} // namespace quillory
