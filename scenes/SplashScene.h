// The launch scene (build index 0): the Quillory logo on the paper background for half a second,
// then the main menu.
#pragma once

#include <string_view>

#include "platform/Services.h"

namespace quillory {

inline constexpr std::string_view kSplashSceneName = "SplashScene";

void BuildSplashScene(SceneControl& scenes, const Services& services);

} // namespace quillory
