// The gallery of a desktop run. There is no device gallery on a desktop, so nothing is filed: each
// request is reported in the log as not done, with the album, the name and the size asked for.
#pragma once

#include "platform/App.h"
#include "platform/Gallery.h"

namespace quillory {

class DesktopGallery : public GalleryService {
public:
    explicit DesktopGallery(Log& log) : log_(log) {}

    void SaveImage(std::span<const uint8_t> encodedImage, std::string_view album,
                   std::string_view fileName) override;

private:
    Log& log_;
};

} // namespace quillory
