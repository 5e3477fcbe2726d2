// The sound output's side of loading a clip: it decodes the file into the form it plays and keeps
// the samples under an id. The asset loader goes through it, so every clip the app holds carries an
// id that the playing side knows.
#pragma once

#include <optional>
#include <string>

namespace quillory {

class ClipStore {
public:
    virtual ~ClipStore() = default;
    // The new clip's id; nullopt when the file is missing or is not a sound that can be decoded.
    virtual std::optional<int> StoreClip(const std::string& path) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    ClipStore() = default;
    ClipStore(const ClipStore&) = default;
    ClipStore& operator=(const ClipStore&) = default;
    ClipStore(ClipStore&&) = default;
    ClipStore& operator=(ClipStore&&) = default;
};

} // namespace quillory
