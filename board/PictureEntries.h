// The preference entries a saved picture is made of: its record under the picture key and its
// thumbnail beside it. They are set together and reach storage in the caller's next flush, one
// all-or-nothing step, so a thumbnail never tells of another canvas than the record beside it.
#pragma once

#include <string_view>

#include "platform/PictureView.h"
#include "platform/Preferences.h"

namespace quillory {

// `canvas`: the board's RGBA canvas, row 0 at the bottom.
void SetPictureEntries(PreferenceStore& preferences, std::string_view key, ConstPictureView canvas);

} // namespace quillory
