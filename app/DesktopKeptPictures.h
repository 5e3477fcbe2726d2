// The stored pictures as the parents' corner handles them on the desktop: the menu's tiles'
// pictures read from the preference store and shown with their pages (from the assets), copied as
// PNG files into the pictures folder, and deleted by emptying their record: the store cannot
// remove an entry, and an empty record is no picture to the board (it opens white) and to the
// carousel (the tile shows none), each saying so in the log as of any record it cannot read.
#pragma once

#include <optional>
#include <string>

#include "app/StoredPictures.h"
#include "platform/KeptPictures.h"
#include "platform/Services.h"

namespace quillory {

class DesktopKeptPictures : public KeptPictures {
public:
    explicit DesktopKeptPictures(std::string folder) : folder_(std::move(folder)) {}
    // The engine's services, where the store and the pages are; before this, there are no pictures.
    void Attach(const Services& services) { services_ = &services; }

    std::shared_ptr<Texture> Shown(std::string_view key) override;
    CopiedPictures CopyAll() override;
    bool Delete(std::string_view key) override;

    const std::string& Folder() const { return folder_; }

private:
    std::optional<StoredPicture> Read(std::string_view key) const;

    const Services* services_ = nullptr;
    std::string folder_;
};

} // namespace quillory
