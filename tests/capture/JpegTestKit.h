// JPEG checks for the capture tests: decoding with TurboJPEG into the texture layout (RGB, row 0
// at the bottom), reading the quality back from the file's quantisation tables, and comparing a
// decoded picture with a drawn frame, reporting the worst pixel where they differ.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <turbojpeg.h>
#include <vector>

#include "platform/Graphics.h"

namespace quillory::testing {

struct DecodedJpeg {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // row 0 at the bottom

    const uint8_t* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    }
};

inline DecodedJpeg DecodeJpeg(const std::vector<uint8_t>& bytes) {
    DecodedJpeg out;
    tjhandle handle = tjInitDecompress();
    int subsampling = 0;
    int colourspace = 0;
    if (handle == nullptr || bytes.empty() ||
        tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &out.width,
                            &out.height, &subsampling, &colourspace) != 0) {
        if (handle != nullptr) {
            tjDestroy(handle);
        }
        return {};
    }
    out.rgb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
    if (tjDecompress2(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), out.rgb.data(),
                      out.width, 0, out.height, TJPF_RGB, TJFLAG_BOTTOMUP) != 0) {
        out = {};
    }
    tjDestroy(handle);
    return out;
}

// The IJG quality (1..100) whose scaled standard tables equal the file's luminance and chrominance
// tables exactly; -1 when none does (another encoder, or tables of its own).
inline int JpegQuality(const std::vector<uint8_t>& bytes) {
    // The standard tables in natural order, 8 x 8, and the zigzag order the file keeps them in.
    // clang-format off
    static constexpr std::array<int, 64> kLuminance{
         16,  11,  10,  16,  24,  40,  51,  61,
         12,  12,  14,  19,  26,  58,  60,  55,
         14,  13,  16,  24,  40,  57,  69,  56,
         14,  17,  22,  29,  51,  87,  80,  62,
         18,  22,  37,  56,  68, 109, 103,  77,
         24,  35,  55,  64,  81, 104, 113,  92,
         49,  64,  78,  87, 103, 121, 120, 101,
         72,  92,  95,  98, 112, 100, 103,  99};
    static constexpr std::array<int, 64> kChrominance{
         17,  18,  24,  47,  99,  99,  99,  99,
         18,  21,  26,  66,  99,  99,  99,  99,
         24,  26,  56,  99,  99,  99,  99,  99,
         47,  66,  99,  99,  99,  99,  99,  99,
         99,  99,  99,  99,  99,  99,  99,  99,
         99,  99,  99,  99,  99,  99,  99,  99,
         99,  99,  99,  99,  99,  99,  99,  99,
         99,  99,  99,  99,  99,  99,  99,  99};
    static constexpr std::array<int, 64> kZigzag{
          0,   1,   8,  16,   9,   2,   3,  10,
         17,  24,  32,  25,  18,  11,   4,   5,
         12,  19,  26,  33,  40,  48,  41,  34,
         27,  20,  13,   6,   7,  14,  21,  28,
         35,  42,  49,  56,  57,  50,  43,  36,
         29,  22,  15,  23,  30,  37,  44,  51,
         58,  59,  52,  45,  38,  31,  39,  46,
         53,  60,  61,  54,  47,  55,  62,  63};
    // clang-format on
    std::array<std::vector<int>, 2> tables;
    for (size_t i = 2; i + 4 <= bytes.size() && bytes[i] == 0xFF;) {
        const int marker = bytes[i + 1];
        const size_t length = static_cast<size_t>(bytes[i + 2]) << 8 | bytes[i + 3];
        if (marker == 0xDB) {
            for (size_t at = i + 4; at + 65 <= i + 2 + length; at += 65) {
                const int id = bytes[at] & 0x0F;
                if ((bytes[at] >> 4) == 0 && id < 2) {
                    tables[static_cast<size_t>(id)].assign(bytes.begin() + static_cast<ptrdiff_t>(at + 1),
                                                           bytes.begin() + static_cast<ptrdiff_t>(at + 65));
                }
            }
        }
        if (marker == 0xDA) {
            break; // the picture data starts; every table came before it
        }
        i += 2 + length;
    }
    for (int quality = 1; quality <= 100; ++quality) {
        const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
        bool same = tables[0].size() == 64 && tables[1].size() == 64;
        for (size_t k = 0; same && k < 64; ++k) {
            const auto natural = static_cast<size_t>(kZigzag[k]);
            same = tables[0][k] == std::clamp((kLuminance[natural] * scale + 50) / 100, 1, 255) &&
                   tables[1][k] == std::clamp((kChrominance[natural] * scale + 50) / 100, 1, 255);
        }
        if (same) {
            return quality;
        }
    }
    return -1;
}

// The decoded picture against the frame (RGBA, row 0 at the bottom) from (frameX, frameY) on: every
// channel within `tolerance`, pixels within `margin` of a colour edge of the frame left out, since
// 4:2:0 subsampling blurs colour across edges.
inline ::testing::AssertionResult LooksLikeFrame(const DecodedJpeg& picture, const RenderTarget& frame,
                                                 int frameX, int frameY, int tolerance, int margin) {
    auto framePixel = [&](int x, int y) {
        return &frame.bytes[(static_cast<size_t>(y) * static_cast<size_t>(frame.width) +
                             static_cast<size_t>(x)) *
                            4];
    };
    auto nearEdge = [&](int fx, int fy) {
        const uint8_t* centre = framePixel(fx, fy);
        for (int dy = -margin; dy <= margin; ++dy) {
            for (int dx = -margin; dx <= margin; ++dx) {
                const int x = std::clamp(fx + dx, 0, frame.width - 1);
                const int y = std::clamp(fy + dy, 0, frame.height - 1);
                if (!std::equal(centre, centre + 3, framePixel(x, y))) {
                    return true;
                }
            }
        }
        return false;
    };
    int compared = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (nearEdge(frameX + x, frameY + y)) {
                continue;
            }
            ++compared;
            const uint8_t* want = framePixel(frameX + x, frameY + y);
            const uint8_t* got = picture.At(x, y);
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int(want[c]) - int(got[c])) > tolerance) {
                    std::ostringstream out;
                    out << "picture pixel (" << x << ", " << y << ") from the bottom is " << int(got[0])
                        << "," << int(got[1]) << "," << int(got[2]) << " but the frame there is "
                        << int(want[0]) << "," << int(want[1]) << "," << int(want[2]) << " (channel "
                        << "RGB"[c] << ")";
                    return ::testing::AssertionFailure() << out.str();
                }
            }
        }
    }
    if (compared == 0) {
        return ::testing::AssertionFailure() << "no pixel away from an edge to compare";
    }
    return ::testing::AssertionSuccess() << compared << " pixels compared";
}

} // namespace quillory::testing
