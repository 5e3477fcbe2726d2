// The saved picture record, stored under the picture key, with two entries beside it: how many
// times the board saved it (an integer under SavesKeyOf(key), written in the same flush) and a
// thumbnail under ThumbnailKeyOf(key), which the carousel makes from the record once and stores
// for the next visits. A thumbnail names the save it was made from, so one that a later save
// outdated is never shown: a save stays the record and a number, and a menu visit reads a small
// picture per tile instead of a whole canvas.
//
// A record is a four-byte tag and the raw canvas bytes (RGBA, row 0 at the bottom): the store
// compresses it, so it needs no text form. Records written before the tag existed are one line
// of standard Base64 of the same bytes; a tag's first byte is outside the Base64 alphabet, so the
// two never mix up, and both keep opening.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PictureView.h"

namespace quillory {

// A thumbnail is the canvas reduced by this factor on each side, each pixel the mean of its block.
inline constexpr int kThumbnailReduction = 4;
// The tag in front of the bytes of a record.
inline constexpr size_t kRecordTagBytes = 4;

std::string EncodePictureRecord(std::span<const uint8_t> canvas);

// Decodes the record (either form) into `canvas` when it holds exactly canvas.size() bytes; false
// otherwise, with `canvas` in an unspecified state. A record of another size would read past the
// canvas, so it counts as no record at all.
bool DecodePictureRecord(std::string_view record, std::span<uint8_t> canvas);

// Whether the record is in the Base64 form of the records written before the tag.
bool IsBase64PictureRecord(std::string_view record);

// The keys of the entries beside the record under `pictureKey`.
std::string SavesKeyOf(std::string_view pictureKey);
std::string ThumbnailKeyOf(std::string_view pictureKey);
// Whether a stored key is a thumbnail's rather than a picture's.
bool IsThumbnailKey(std::string_view key);
// The count of saves after `saves`: one more, back to 1 past the largest int.
int NextSaves(int saves);

// A thumbnail's pixels (RGBA, as ReduceToThumbnail makes them) as made from save number `saves`.
std::string EncodeThumbnailRecord(std::span<const uint8_t> thumbnail, int saves);
// Whether the thumbnail record was made from save number `saves`.
bool IsThumbnailOf(std::string_view record, int saves);
// Decodes a thumbnail record of save `saves` into `thumbnail` when it holds exactly that many bytes.
bool DecodeThumbnailRecord(std::string_view record, int saves, std::span<uint8_t> thumbnail);

// The thumbnail's side for a canvas side: the whole blocks that fit.
constexpr int ThumbnailSide(int canvasSide) {
    return canvasSide / kThumbnailReduction;
}
// Reduces an RGBA canvas into `thumbnail`, ThumbnailSide() of it on each side, in the same row
// order: each pixel is the rounded mean of its block; the canvas's leftover edge is left out.
void ReduceToThumbnail(ConstPictureView canvas, std::span<uint8_t> thumbnail);

} // namespace quillory
