// Test access to the carousel's private state, through the friend declarations in its headers.
#pragma once

#include <vector>

#include "browser/ScrollListManager.h"
#include "browser/ScrollListManagercopy.h"

namespace quillory {

class ScrollListManagerProbe {
public:
    using Cache = ScrollListManager::TextureDictionary;
    // How many records a carousel reads ahead of the thumbnails that arrive.
    static constexpr int kRecordsInFlight = ScrollListManager::kRecordsInFlight;

    static const std::vector<float>& SnapPositions(const ScrollListManager& m) { return m.snapPositions; }
    static float HalfPitch(const ScrollListManager& m) { return m.currentCharCheckTemp; }
    static Vec3 Target(const ScrollListManager& m) { return m.newLerpPosition; }
    static bool Lerping(const ScrollListManager& m) { return m.lerping; }
    static bool ButtonHeld(const ScrollListManager& m) { return m.buttonPressed; }
    static int Current(const ScrollListManager& m) { return m.currentCharacter; }
    static int FirstPos(const ScrollListManager& m) { return m.firstPos; }
    static int TileCount(const ScrollListManager& m) { return static_cast<int>(m.listOfCharacters.size()); }

    // The thumbnail caches of the two classes; null until a list of that class was set up.
    static Cache* CarouselCache() { return ScrollListManager::allTexturesDic.get(); }
    static Cache* VariantCache() { return ScrollListManagercopy::allTexturesDic.get(); }
    // A fresh run: no cache exists yet.
    static void ForgetCaches() {
        ScrollListManager::allTexturesDic.reset();
        ScrollListManagercopy::allTexturesDic.reset();
    }
};

} // namespace quillory
