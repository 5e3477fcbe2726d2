// PNG loading on any file: a picture it accepts has as many bytes as its size says, and written
// back and read again gives the same pixels. (The assets load through SDL_image; this is the
// reader of the canvases, screenshots and golden images the app and its tests write.)
#include <cstddef>
#include <cstdint>

#include "backend/services/PngFiles.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Writing a big picture back takes long and proves nothing a small one does not.
constexpr size_t kLargestRoundTripBytes = size_t{1} << 22;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillory;
    static const fuzz::ScratchFolder scratch;
    const std::string path = scratch.Write("input.png", {data, size});
    PngPicture picture;
    if (!ReadPng(path, picture)) {
        FUZZ_CHECK(picture.rgba.empty());
        return 0;
    }
    FUZZ_CHECK(picture.width > 0 && picture.height > 0);
    FUZZ_CHECK(picture.rgba.size() == size_t(picture.width) * size_t(picture.height) * 4);
    if (picture.rgba.size() > kLargestRoundTripBytes) {
        return 0;
    }
    const std::string again = (scratch.Fresh() / "again.png").string();
    FUZZ_CHECK(WritePng(again, picture.rgba, picture.width, picture.height, PngChannels::Rgba));
    PngPicture reread;
    FUZZ_CHECK(ReadPng(again, reread));
    FUZZ_CHECK(reread.width == picture.width && reread.height == picture.height &&
               reread.rgba == picture.rgba);
    return 0;
}
