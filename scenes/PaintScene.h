// The board scene: the main camera, the board object with its controller, and the board's UI.
#pragma once

#include <string_view>

#include "platform/Services.h"

namespace quillory {

inline constexpr std::string_view kPaintSceneName = "PaintScene";

void BuildPaintScene(SceneControl& scenes, const Services& services);

} // namespace quillory
