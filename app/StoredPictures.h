// The stored pictures as files a parent keeps: the page a picture key is painted on, a stored
// record decoded into its canvas and, on a colouring page, the picture as the screen shows it,
// file names that stay inside their folder, and the desktop's folder for a parent's copies.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "platform/Graphics.h"

namespace quillory {

struct StoredPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> canvas; // RGBA, row 0 at the bottom, as painted
    std::vector<uint8_t> shown;  // the canvas with its page's outline over it; empty: no page
    const std::vector<uint8_t>& AsShown() const { return shown.empty() ? canvas : shown; }
};

// An outline page from the assets folder by its path there, e.g. "pages/page03.png"; nullptr
// when it cannot be read.
using PageReader = std::function<std::shared_ptr<Texture>(std::string_view path)>;

// The page that `key`'s tile is painted on; empty for a blank sheet or a key no tile has.
std::string_view PageOf(std::string_view key);

// Decodes a stored record. The canvas has the page's size on a colouring page and a blank sheet's
// (1024 x 576) otherwise, as the board makes them. None when the record is empty (the picture was
// deleted) or is no picture of that size; a page that cannot be read leaves `shown` empty.
std::optional<StoredPicture> DecodeStored(std::string_view key, std::string_view record,
                                          const PageReader& pages);

// The key as a file name that stays in its folder: letters, digits, '-' and '_' kept, every other
// character (a slash, a dot) made '_'.
std::string FileNameOf(std::string_view key);

// Where a parent's copies go on the desktop: $XDG_PICTURES_DIR/Quillory, else ~/Pictures/Quillory
// when ~/Pictures exists, else the data folder itself.
std::string PicturesFolder(const EnvironmentLookup& environment, const std::string& dataFolder);

// Creates the folder (and its parents) when missing; the reason when it is not a folder after.
std::optional<std::string> MakeFolderFor(const std::string& folder);

} // namespace quillory
