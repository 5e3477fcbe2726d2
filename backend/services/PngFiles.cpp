/*
 * Converts between pixel buffers in memory and PNG files through libpng's simplified API, with a
 * negative row stride doing the vertical flip in both directions. Each call clears a png_image,
 * hands it to libpng, and turns a zero return into a message that starts with the path.
 */
#include "backend/services/PngFiles.h"

#include <cstring>
#include <png.h>

namespace quillory {

namespace {

// libpng's simplified API stores a picture bottom-up when the row stride is negative.
png_int_32 BottomUpStride(int width, int channels) {
    // The stride counts components, which are single bytes in both formats used here: a row of 5
    // RGBA pixels gives -20.
    return -static_cast<png_int_32>(width * channels);
}

PngResult Failure(const png_image& image, const std::string& path) {
    return {false, path + ": " + (image.message[0] != '\0' ? image.message : "PNG error")};
}

} // namespace

PngResult WritePng(const std::string& path, std::span<const uint8_t> pixels, int width, int height,
                   PngChannels channels) {
    const int bytesPerPixel = channels == PngChannels::Rgba ? 4 : 3;
    const size_t expected =
        static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(bytesPerPixel);
    // `expected` means nothing for a negative width or height, but the sign tests come first and
    // reject it. A buffer longer than needed is accepted.
    if (width <= 0 || height <= 0 || pixels.size() < expected) {
        return {false, path + ": no picture to write (" + std::to_string(width) + "x" +
                           std::to_string(height) + ")"};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = channels == PngChannels::Rgba ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), BottomUpStride(width, bytesPerPixel),
                                nullptr) == 0) {
        // The message is stored inside `image`, so it is copied out before the image is freed.
        PngResult result = Failure(image, path);
        png_image_free(&image);
        return result;
    }
    return {true, {}};
}

PngResult ReadPng(const std::string& path, PngPicture& picture) {
    picture = {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return Failure(image, path);
    }
    // PNG_IMAGE_SIZE depends on the format, so this is set before the buffer is sized.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), BottomUpStride(static_cast<int>(image.width), 4),
                              nullptr) == 0) {
        PngResult result = Failure(image, path);
        png_image_free(&image);
        return result;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba = std::move(rgba);
    return {true, {}};
}

} // namespace quillory
