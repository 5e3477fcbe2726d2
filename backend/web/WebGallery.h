// The gallery of a browser page: the picture is kept in the page's own storage, in a folder per
// album under the data folder, where it survives the visit. Handing it to the user (a download or
// the system's share) is the share sheet's part, behind the parents' check.
#pragma once

#include <string>
#include <utility>

#include "platform/App.h"
#include "platform/Gallery.h"

namespace quillory {

class WebGallery : public GalleryService {
public:
    WebGallery(std::string folder, Log& log) : folder_(std::move(folder)), log_(log) {}
    void SaveImage(std::span<const uint8_t> encodedImage, std::string_view album,
                   std::string_view fileName) override;

private:
    std::string folder_;
    Log& log_;
};

} // namespace quillory
