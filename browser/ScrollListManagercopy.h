// The carousel with the painting list's defaults: tiles spaced apart (spacing 100) and every tile
// drawn at the focused scale, so nothing shrinks; its thumbnails live in a cache of its own, apart
// from the colouring list's. Everything else is ScrollListManager's.
#pragma once

#include <memory>

#include "browser/ScrollListManager.h"

namespace quillory {

class ScrollListManagercopy : public ScrollListManager {
public:
    ScrollListManagercopy();

protected:
    std::unique_ptr<TextureDictionary>& ThumbnailCache() override { return allTexturesDic; }

private:
    friend class ScrollListManagerProbe;

    static inline std::unique_ptr<TextureDictionary> allTexturesDic; // this class's own cache
};

} // namespace quillory
