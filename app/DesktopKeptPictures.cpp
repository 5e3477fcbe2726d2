/*
 * Turns records of the preference store into textures and PNG files, and empties them on request.
 * Shown and CopyAll both go through Read, which looks the key up anew on each call, so no decoded
 * picture is kept here between calls. Until Attach has supplied the services, Read finds nothing
 * and Delete returns false.
 */
#include "app/DesktopKeptPictures.h"

#include "backend/services/PngFiles.h"
#include "board/PictureEntries.h"
#include "scenes/MainScene.h"

namespace quillory {

std::optional<StoredPicture> DesktopKeptPictures::Read(std::string_view key) const {
    if (services_ == nullptr || services_->preferences == nullptr || !services_->preferences->HasKey(key)) {
        return std::nullopt;
    }
    AssetLoader* assets = services_->assets;
    const PageReader pages = [assets](std::string_view path) {
        return assets != nullptr ? assets->LoadTexture(path) : nullptr;
    };
    return DecodeStored(key, services_->preferences->GetString(key), pages);
}

std::shared_ptr<Texture> DesktopKeptPictures::Shown(std::string_view key) {
    std::optional<StoredPicture> picture = Read(key);
    if (!picture) {
        return nullptr;
    }
    // Without a page view the canvas itself is shown. The pixels are moved, not copied, as the
    // decoded picture is dropped on return.
    std::vector<uint8_t> shown =
        picture->shown.empty() ? std::move(picture->canvas) : std::move(picture->shown);
    auto texture = std::make_shared<Texture>(picture->width, picture->height, std::move(shown));
    texture->SetWrap(WrapMode::Clamp);
    texture->Commit();
    return texture;
}

// Stops at the first failed write and keeps the count reached: if the second of three stored
// pictures fails, the result has count 1 and a problem naming that path. A tile whose picture
// cannot be read is skipped without a problem.
CopiedPictures DesktopKeptPictures::CopyAll() {
    CopiedPictures copied{0, folder_, {}};
    if (const auto problem = MakeFolderFor(folder_)) {
        copied.problem = "cannot make the folder " + folder_ + ": " + *problem;
        return copied;
    }
    for (const MenuPicture& tile : MenuPictures()) {
        const std::optional<StoredPicture> picture = Read(tile.key);
        if (!picture) {
            continue;
        }
        const std::string path = folder_ + "/" + FileNameOf(tile.key) + ".png";
        const PngResult written =
            WritePng(path, picture->AsShown(), picture->width, picture->height, PngChannels::Rgba);
        if (!written) {
            copied.problem = "cannot write " + path + ": " + written.message;
            return copied;
        }
        ++copied.count;
    }
    return copied;
}

bool DesktopKeptPictures::Delete(std::string_view key) {
    if (services_ == nullptr || services_->preferences == nullptr) {
        return false;
    }
    if (!services_->preferences->HasKey(key)) {
        return true; // nothing stored, nothing to forget
    }
    ClearPictureEntries(*services_->preferences, key);
    return services_->preferences->Flush();
}

} // namespace quillory
