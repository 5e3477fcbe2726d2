// The sound controller object every scene carries; only the first one created stays (the
// controller removes later copies itself).
#pragma once

#include "platform/Services.h"

namespace quillory {

void BuildMusicController(SceneControl& scenes, const Services& services);

} // namespace quillory
