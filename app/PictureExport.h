// quillory --export DIR: a backup of the pictures without starting the app. Every stored picture
// becomes DIR/KEY.png, the canvas as painted (RGBA, top row first), and on a colouring page also
// DIR/KEY-page.png, the page's outline over it as the screen shows it. The data folder is only
// read: where it holds no preference file, there is nothing to write.
#pragma once

#include <string>

#include "app/ScriptRunner.h"
#include "app/StoredPictures.h"

namespace quillory {

// Exit status 0 with a line saying how many pictures went where, or 1 with a line when DIR cannot
// be made or written.
RunOutcome ExportPictures(const std::string& dataFolder, const std::string& folder, const PageReader& pages);

} // namespace quillory
