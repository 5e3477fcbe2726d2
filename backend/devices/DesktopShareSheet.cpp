/*
 * Joins the file paths with commas and puts them, with the subject, into one log warning, which
 * says "no file" for an empty request.
 */
#include "backend/devices/DesktopShareSheet.h"

#include <string>

namespace quillory {

void DesktopShareSheet::Open(const ShareRequest& request) {
    std::string files;
    for (const SharedFile& file : request.Files()) {
        files += (files.empty() ? "" : ", ") + file.path;
    }
    log_.Warning(
        "No share sheet on the desktop: not shared: " + (files.empty() ? std::string("no file") : files) +
        " (subject \"" + request.Subject() + "\")");
}

} // namespace quillory
