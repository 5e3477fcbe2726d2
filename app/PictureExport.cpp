/*
 * Writes the stored pictures out as PNG files, straight from the preference file. ExportPictures
 * makes the target folder, checks that a store exists, then walks its keys, decoding and writing
 * one record at a time. Records that do not decode are passed over, while a failed write ends the
 * run with status 1.
 */
#include "app/PictureExport.h"

#include <filesystem>
#include <variant>

#include "app/StderrLog.h"
#include "backend/services/PngFiles.h"
#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"
#include "pixels/PictureRecord.h"

namespace quillory {

namespace {

constexpr int kFileProblem = 1;

bool HasStore(const std::string& dataFolder) {
    std::error_code error;
    const std::string file = dataFolder + "/" + std::string(SqlitePreferenceFile::kFileName);
    return std::filesystem::is_regular_file(file, error); // opening one that is not there makes it
}

PngResult Write(const std::string& path, const StoredPicture& picture, const std::vector<uint8_t>& pixels) {
    return WritePng(path, pixels, picture.width, picture.height, PngChannels::Rgba);
}

} // namespace

RunOutcome ExportPictures(const std::string& dataFolder, const std::string& folder, const PageReader& pages) {
    // The folder comes before the look for a store, so it is made even when there turn out to be
    // no pictures.
    if (const auto problem = MakeFolderFor(folder)) {
        return {kFileProblem, "quillory: cannot make the folder " + folder + ": " + *problem};
    }
    int count = 0;
    if (!HasStore(dataFolder)) {
        return {0, "quillory: 0 pictures written to " + folder};
    }
    // The store is handed both the log and the compressor, so they are declared first and
    // destroyed after it.
    StderrLog log;
    ZstdCompressor compressor;
    SqlitePreferenceFile store(dataFolder, compressor, &log);
    // One picture in memory at a time: each record is read when its turn comes.
    for (const StoredKey& stored : store.Open().keys) {
        if (stored.kind != PreferenceKind::String || IsThumbnailKey(stored.key)) {
            continue; // a setting, or the thumbnail beside a picture
        }
        const std::optional<PreferenceValue> value = store.Read(stored.key);
        // The pointer reaches into value, which must therefore stay alive until the record is
        // decoded. It is null when the read gave nothing or the entry holds no string.
        const auto* record = value ? std::get_if<std::string>(&*value) : nullptr;
        const std::optional<StoredPicture> picture =
            record != nullptr ? DecodeStored(stored.key, *record, pages) : std::nullopt;
        if (!picture) {
            continue; // a deleted picture, a damaged row or a record of no canvas size
        }
        const std::string base = folder + "/" + FileNameOf(stored.key);
        PngResult written = Write(base + ".png", *picture, picture->canvas);
        // The page view is tried only after the canvas was written, so written holds whichever
        // failure came first. Files from earlier turns are left in the folder.
        if (written && !picture->shown.empty()) {
            written = Write(base + "-page.png", *picture, picture->shown);
        }
        if (!written) {
            return {kFileProblem,
                    "quillory: cannot write the pictures into " + folder + ": " + written.message};
        }
        // Counts pictures, not files: a colouring page that gives two PNG files adds one.
        ++count;
    }
    return {0, "quillory: " + std::to_string(count) + (count == 1 ? " picture" : " pictures") +
                   " written to " + folder};
}

} // namespace quillory
