// The preference entries a saved picture is made of: its record under the picture key and the
// count of its saves beside it. They are set together and reach storage in the caller's next
// flush, one all-or-nothing step; the count outdates the thumbnail the carousel made of the
// record before, which it then makes again.
#pragma once

#include <string_view>

#include "platform/PictureView.h"
#include "platform/Preferences.h"

namespace quillory {

// `canvas`: the board's RGBA canvas, row 0 at the bottom.
void SetPictureEntries(PreferenceStore& preferences, std::string_view key, ConstPictureView canvas);
// A deleted picture: an empty record, counted as a save, so no thumbnail of it shows again.
void ClearPictureEntries(PreferenceStore& preferences, std::string_view key);

} // namespace quillory
