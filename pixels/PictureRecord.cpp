#include "pixels/PictureRecord.h"

#include <algorithm>
#include <cstring>

#include "pixels/Base64.h"

namespace quillory {

namespace {

// The first byte is no Base64 character, so no record of the old form starts like this.
constexpr std::string_view kRecordTag{"\x7FQPR", 4};
constexpr std::string_view kThumbnailTag{"\x7FQPT", 4};
static_assert(kRecordTag.size() == kRecordTagBytes && kThumbnailTag.size() == kRecordTagBytes);
constexpr std::string_view kThumbnailSuffix = ".thumbnail";
constexpr int kChannels = 4;
constexpr int kBlockPixels = kThumbnailReduction * kThumbnailReduction;

std::string Tagged(std::string_view tag, std::span<const uint8_t> bytes) {
    std::string record(tag.size() + bytes.size(), '\0');
    std::memcpy(record.data(), tag.data(), tag.size());
    if (!bytes.empty()) {
        std::memcpy(record.data() + tag.size(), bytes.data(), bytes.size());
    }
    return record;
}

bool Untag(std::string_view tag, std::string_view record, std::span<uint8_t> bytes) {
    if (!record.starts_with(tag) || record.size() - tag.size() != bytes.size()) {
        return false;
    }
    std::copy(record.begin() + static_cast<std::ptrdiff_t>(tag.size()), record.end(), bytes.begin());
    return true;
}

} // namespace

std::string EncodePictureRecord(std::span<const uint8_t> canvas) {
    return Tagged(kRecordTag, canvas);
}

bool IsBase64PictureRecord(std::string_view record) {
    return !record.starts_with(kRecordTag);
}

bool DecodePictureRecord(std::string_view record, std::span<uint8_t> canvas) {
    if (!IsBase64PictureRecord(record)) {
        return Untag(kRecordTag, record, canvas);
    }
    return DecodedBase64Size(record) == canvas.size() && DecodeBase64Into(record, canvas);
}

std::string ThumbnailKeyOf(std::string_view pictureKey) {
    return std::string(pictureKey) + std::string(kThumbnailSuffix);
}

bool IsThumbnailKey(std::string_view key) {
    return key.ends_with(kThumbnailSuffix);
}

std::string EncodeThumbnailRecord(ConstPictureView canvas) {
    std::string record(kThumbnailTag.size() + static_cast<size_t>(ThumbnailSide(canvas.width)) *
                                                  static_cast<size_t>(ThumbnailSide(canvas.height)) *
                                                  kChannels,
                       '\0');
    std::memcpy(record.data(), kThumbnailTag.data(), kThumbnailTag.size());
    auto* bytes = reinterpret_cast<uint8_t*>(record.data() + kThumbnailTag.size());
    ReduceToThumbnail(canvas, {bytes, record.size() - kThumbnailTag.size()});
    return record;
}

bool DecodeThumbnailRecord(std::string_view record, std::span<uint8_t> thumbnail) {
    return Untag(kThumbnailTag, record, thumbnail);
}

void ReduceToThumbnail(ConstPictureView canvas, std::span<uint8_t> thumbnail) {
    const int width = ThumbnailSide(canvas.width);
    const int height = ThumbnailSide(canvas.height);
    const size_t rowBytes = static_cast<size_t>(width) * kThumbnailReduction * kChannels;
    // A block's rows summed first, byte by byte over the whole row: the loop the compiler turns
    // into wide additions; then each pixel's four columns of sums.
    std::vector<uint16_t> sums(rowBytes);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), uint16_t{0});
        for (int r = 0; r < kThumbnailReduction; ++r) {
            const uint8_t* row = canvas.Pixel(canvas.Index(0, y * kThumbnailReduction + r));
            for (size_t i = 0; i < rowBytes; ++i) {
                sums[i] = static_cast<uint16_t>(sums[i] + row[i]);
            }
        }
        uint8_t* out = thumbnail.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * kChannels;
        for (int x = 0; x < width; ++x) {
            const uint16_t* block = sums.data() + static_cast<size_t>(x) * kThumbnailReduction * kChannels;
            for (int c = 0; c < kChannels; ++c) {
                int total = 0;
                for (int k = 0; k < kThumbnailReduction; ++k) {
                    total += block[k * kChannels + c];
                }
                out[x * kChannels + c] = static_cast<uint8_t>((total + kBlockPixels / 2) / kBlockPixels);
            }
        }
    }
}

} // namespace quillory
