// The stored pictures as a parent handles them: one shown the way the screen shows it (the canvas
// with its page's outline over it), all of them copied out as picture files, one deleted. The app
// implements it, knowing where pictures, pages and the user's picture folder are.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Graphics.h"

namespace quillory {

struct CopiedPictures {
    int count = 0;       // pictures written
    std::string folder;  // where they went
    std::string problem; // why a picture or the folder could not be written; empty when all were
};

class KeptPictures {
public:
    virtual ~KeptPictures() = default;
    KeptPictures() = default;
    KeptPictures(const KeptPictures&) = delete;
    KeptPictures& operator=(const KeptPictures&) = delete;
    KeptPictures(KeptPictures&&) = delete;
    KeptPictures& operator=(KeptPictures&&) = delete;
    // The picture stored under `key` as the screen shows it; nullptr when none is stored.
    virtual std::shared_ptr<Texture> Shown(std::string_view key) = 0;
    // Every stored picture as a PNG file, as the screen shows it, into the user's picture folder.
    virtual CopiedPictures CopyAll() = 0;
    // Forgets the picture under `key` and writes that to storage; false when storage failed (the
    // picture is forgotten in memory all the same).
    virtual bool Delete(std::string_view key) = 0;
};

} // namespace quillory
