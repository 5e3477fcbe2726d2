#include "app/PictureExport.h"

#include <filesystem>
#include <variant>

#include "app/StderrLog.h"
#include "backend/services/PngFiles.h"
#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"

namespace quillory {

namespace {

constexpr int kFileProblem = 1;

std::vector<PreferenceEntry> StoredEntries(const std::string& dataFolder, Log& log) {
    std::error_code error;
    const std::string file = dataFolder + "/" + std::string(SqlitePreferenceFile::kFileName);
    if (!std::filesystem::is_regular_file(file, error)) {
        return {}; // opening would make an empty one
    }
    ZstdCompressor compressor;
    SqlitePreferenceFile preferences(dataFolder, compressor, &log);
    return preferences.Load();
}

PngResult Write(const std::string& path, const StoredPicture& picture, const std::vector<uint8_t>& pixels) {
    return WritePng(path, pixels, picture.width, picture.height, PngChannels::Rgba);
}

} // namespace

RunOutcome ExportPictures(const std::string& dataFolder, const std::string& folder, const PageReader& pages) {
    if (const auto problem = MakeFolderFor(folder)) {
        return {kFileProblem, "quillory: cannot make the folder " + folder + ": " + *problem};
    }
    StderrLog log;
    int count = 0;
    for (const PreferenceEntry& entry : StoredEntries(dataFolder, log)) {
        const auto* record = std::get_if<std::string>(&entry.value);
        const std::optional<StoredPicture> picture =
            record != nullptr ? DecodeStored(entry.key, *record, pages) : std::nullopt;
        if (!picture) {
            continue; // a setting, a deleted picture or a record of no canvas size
        }
        const std::string base = folder + "/" + FileNameOf(entry.key);
        PngResult written = Write(base + ".png", *picture, picture->canvas);
        if (written && !picture->shown.empty()) {
            written = Write(base + "-page.png", *picture, picture->shown);
        }
        if (!written) {
            return {kFileProblem,
                    "quillory: cannot write the pictures into " + folder + ": " + written.message};
        }
        ++count;
    }
    return {0, "quillory: " + std::to_string(count) + (count == 1 ? " picture" : " pictures") +
                   " written to " + folder};
}

} // namespace quillory
