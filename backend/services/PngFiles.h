// PNG files for screenshots, canvas dumps and golden images. Pictures cross this seam in texture
// layout (row 0 is the bottom row); the file holds the top row first, as every viewer expects.
// Both calls report failure with a message the caller must look at; neither throws.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillory {

enum class PngChannels { Rgba, Rgb };

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // R, G, B, A per pixel, row 0 at the bottom
};

struct PngResult {
    bool ok = false;
    std::string message; // why it failed; empty on success
    explicit operator bool() const { return ok; }
};

// Writes width x height pixels of 4 (Rgba) or 3 (Rgb) bytes each, rows given bottom-up.
[[nodiscard]] PngResult WritePng(const std::string& path, std::span<const uint8_t> pixels, int width,
                                 int height, PngChannels channels);

// Reads any PNG as 8-bit RGBA, rows bottom-up. On failure the picture is empty.
[[nodiscard]] PngResult ReadPng(const std::string& path, PngPicture& picture);

} // namespace quillory
