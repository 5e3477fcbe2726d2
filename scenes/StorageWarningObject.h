// The sign that pictures are not being kept (shell/StorageWarningSign.h), made once for the whole
// run after the first scene is built: it is kept across scenes, so every scene shows it.
#pragma once

#include "platform/Services.h"

namespace quillory {

inline constexpr std::string_view kStorageWarningName = "StorageWarning";

void BuildStorageWarning(SceneControl& scenes, const Services& services);

} // namespace quillory
