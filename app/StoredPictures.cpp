/*
 * Turns stored records into RGBA pixels and works out file names and folders for the copies.
 * DecodeStored looks up the key's page through PageOf and takes the canvas size from it before
 * unpacking, because the buffer's size must be settled first. The folder functions choose a place,
 * then create it and judge it by what is on disk.
 */
#include "app/StoredPictures.h"

#include <algorithm>
#include <filesystem>

#include "board/ShownPicture.h"
#include "pixels/PictureRecord.h"
#include "scenes/MainScene.h"

namespace quillory {

namespace {

// A blank sheet, as the board makes one.
constexpr int kSheetWidth = 1024;
constexpr int kSheetHeight = 576;
constexpr std::string_view kCopiesFolder = "Quillory";

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

} // namespace

std::string_view PageOf(std::string_view key) {
    // Built on the first call and kept until the program ends, so a returned view does not outlive
    // the list.
    static const std::vector<MenuPicture> pictures = MenuPictures();
    const auto found =
        std::find_if(pictures.begin(), pictures.end(), [key](const MenuPicture& p) { return p.key == key; });
    return found != pictures.end() ? found->page : std::string_view{};
}

std::optional<StoredPicture> DecodeStored(std::string_view key, std::string_view record,
                                          const PageReader& pages) {
    if (record.empty()) {
        return std::nullopt;
    }
    StoredPicture picture{kSheetWidth, kSheetHeight, {}, {}};
    std::shared_ptr<Texture> page;
    if (const std::string_view path = PageOf(key); !path.empty() && pages) {
        page = pages(path);
        // A page in another pixel format is treated like an unreadable one: the blank sheet's size
        // stays and no outline is laid over.
        if (page != nullptr && page->Format() == PixelFormat::Rgba8) {
            picture.width = page->Width();
            picture.height = page->Height();
        } else {
            page = nullptr;
        }
    }
    // Four bytes per pixel: a blank sheet takes 1024 * 576 * 4 = 2,359,296 bytes. The casts come
    // before the multiplication so that it is not done in int.
    picture.canvas.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
    if (!DecodePictureRecord(record, picture.canvas)) {
        return std::nullopt;
    }
    if (page != nullptr) {
        picture.shown = ShownPicture(picture.canvas, page->Bytes());
    }
    return picture;
}

std::string FileNameOf(std::string_view key) {
    std::string name(key);
    // Works byte by byte and keeps the length: "a/b.c" becomes "a_b_c", and a two-byte UTF-8
    // letter becomes two underscores.
    std::replace_if(
        name.begin(), name.end(),
        [](char c) {
            return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_');
        },
        '_');
    return name.empty() ? std::string("_") : name;
}

std::string PicturesFolder(const EnvironmentLookup& environment, const std::string& dataFolder) {
    // An unset or relative value falls through to the next choice. This folder need not exist yet,
    // whereas ~/Pictures must.
    if (const char* pictures = environment("XDG_PICTURES_DIR"); IsAbsolute(pictures)) {
        return std::string(pictures) + "/" + std::string(kCopiesFolder);
    }
    if (const char* home = environment("HOME"); IsAbsolute(home)) {
        const std::string pictures = std::string(home) + "/Pictures";
        std::error_code error;
        if (std::filesystem::is_directory(pictures, error)) {
            return pictures + "/" + std::string(kCopiesFolder);
        }
    }
    return dataFolder;
}

std::optional<std::string> MakeFolderFor(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::error_code ignored;
    // The folder's presence decides, not the error from creating it; that error only supplies the
    // reason, with a fixed text when none was set.
    if (std::filesystem::is_directory(folder, ignored)) {
        return std::nullopt;
    }
    return error ? error.message() : std::string("it is not a folder");
}

} // namespace quillory
