#include "pixels/PictureRecord.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "pixels/Base64.h"

namespace quillory {

namespace {

// The first byte is no Base64 character, so no record of the old form starts like this.
constexpr std::string_view kRecordTag{"\x7FQPR", 4};
constexpr std::string_view kThumbnailTag{"\x7FQPT", 4};
constexpr std::string_view kThumbnailSuffix = ".thumbnail";
constexpr std::string_view kSavesSuffix = ".saves";
// The tag, then the number of the save the thumbnail was made from, four bytes, lowest first.
constexpr size_t kThumbnailHeaderBytes = 8;
constexpr int kChannels = 4;
constexpr int kBlockPixels = kThumbnailReduction * kThumbnailReduction;
static_assert(kThumbnailReduction == 4, "SumRows adds four rows");
static_assert(kRecordTag.size() == kRecordTagBytes && kThumbnailTag.size() + 4 == kThumbnailHeaderBytes);

bool Untag(std::string_view record, std::span<uint8_t> bytes) {
    if (!record.starts_with(kRecordTag) || record.size() - kRecordTag.size() != bytes.size()) {
        return false;
    }
    std::copy(record.begin() + static_cast<std::ptrdiff_t>(kRecordTag.size()), record.end(), bytes.begin());
    return true;
}

// The four rows of a block summed byte by byte. Bytes may alias anything, so the pointers say they
// do not, or the loop would stay one byte at a time.
void SumRows(const uint8_t* __restrict a, const uint8_t* __restrict b, const uint8_t* __restrict c,
             const uint8_t* __restrict d, uint16_t* __restrict sums, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        sums[i] = static_cast<uint16_t>(a[i] + b[i] + c[i] + d[i]);
    }
}

} // namespace

// Appended, not cleared first: a canvas is megabytes, and every pass over it counts in a save.
std::string EncodePictureRecord(std::span<const uint8_t> canvas) {
    std::string record;
    record.reserve(kRecordTag.size() + canvas.size());
    record.append(kRecordTag);
    record.append(reinterpret_cast<const char*>(canvas.data()), canvas.size());
    return record;
}

bool IsBase64PictureRecord(std::string_view record) {
    return !record.starts_with(kRecordTag);
}

bool DecodePictureRecord(std::string_view record, std::span<uint8_t> canvas) {
    if (!IsBase64PictureRecord(record)) {
        return Untag(record, canvas);
    }
    return DecodedBase64Size(record) == canvas.size() && DecodeBase64Into(record, canvas);
}

std::string SavesKeyOf(std::string_view pictureKey) {
    return std::string(pictureKey) + std::string(kSavesSuffix);
}

std::string ThumbnailKeyOf(std::string_view pictureKey) {
    return std::string(pictureKey) + std::string(kThumbnailSuffix);
}

bool IsThumbnailKey(std::string_view key) {
    return key.ends_with(kThumbnailSuffix);
}

int NextSaves(int saves) {
    return saves >= 0 && saves < INT_MAX ? saves + 1 : 1;
}

std::string EncodeThumbnailRecord(std::span<const uint8_t> thumbnail, int saves) {
    std::string record;
    record.reserve(kThumbnailHeaderBytes + thumbnail.size());
    record.append(kThumbnailTag);
    const auto count = static_cast<uint32_t>(saves);
    for (int shift = 0; shift < 32; shift += 8) {
        record.push_back(static_cast<char>((count >> shift) & 0xFFU));
    }
    record.append(reinterpret_cast<const char*>(thumbnail.data()), thumbnail.size());
    return record;
}

bool IsThumbnailOf(std::string_view record, int saves) {
    if (record.size() < kThumbnailHeaderBytes || !record.starts_with(kThumbnailTag)) {
        return false;
    }
    uint32_t count = 0;
    for (int i = 3; i >= 0; --i) {
        count = (count << 8) | static_cast<uint8_t>(record[kThumbnailTag.size() + static_cast<size_t>(i)]);
    }
    return count == static_cast<uint32_t>(saves);
}

bool DecodeThumbnailRecord(std::string_view record, int saves, std::span<uint8_t> thumbnail) {
    if (!IsThumbnailOf(record, saves) || record.size() - kThumbnailHeaderBytes != thumbnail.size()) {
        return false;
    }
    std::copy(record.begin() + static_cast<std::ptrdiff_t>(kThumbnailHeaderBytes), record.end(),
              thumbnail.begin());
    return true;
}

void ReduceToThumbnail(ConstPictureView canvas, std::span<uint8_t> thumbnail) {
    const int width = ThumbnailSide(canvas.width);
    const int height = ThumbnailSide(canvas.height);
    const size_t rowBytes = static_cast<size_t>(width) * kThumbnailReduction * kChannels;
    // A block's rows are summed first, byte by byte along the whole row: the loop the compiler
    // turns into wide additions. A pixel's four sums then sit in one 64-bit word, four 16-bit
    // lanes; a block's sum never exceeds 16 * 255, so adding the words never carries across lanes.
    std::vector<uint16_t> sums(rowBytes);
    for (int y = 0; y < height; ++y) {
        const auto row = [&](int r) { return canvas.Pixel(canvas.Index(0, y * kThumbnailReduction + r)); };
        SumRows(row(0), row(1), row(2), row(3), sums.data(), rowBytes);
        uint8_t* out = thumbnail.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * kChannels;
        for (int x = 0; x < width; ++x) {
            uint64_t block = 0;
            for (int k = 0; k < kThumbnailReduction; ++k) {
                uint64_t pixel = 0;
                std::memcpy(&pixel,
                            &sums[(static_cast<size_t>(x) * kThumbnailReduction + static_cast<size_t>(k)) *
                                  kChannels],
                            sizeof pixel);
                block += pixel;
            }
            uint16_t totals[kChannels];
            std::memcpy(totals, &block, sizeof totals); // lane c back where channel c was, either endianness
            for (int c = 0; c < kChannels; ++c) {
                out[x * kChannels + c] = static_cast<uint8_t>((totals[c] + kBlockPixels / 2) / kBlockPixels);
            }
        }
    }
}

} // namespace quillory
