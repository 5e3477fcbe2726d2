/*
 * Grants every permission at once, whatever its name, with requests passing through the same code
 * as checks.
 */
#include "backend/devices/DesktopPermissions.h"

namespace quillory {

std::vector<PermissionResult> DesktopPermissions::Check(std::span<const std::string_view> names) {
    // One answer per name, so the results line up with the request by index; no names give an
    // empty list.
    return std::vector<PermissionResult>(names.size(), PermissionResult::Granted);
}

PermissionResult DesktopPermissions::CheckOne(std::string_view name) {
    (void)name;
    return PermissionResult::Granted;
}

std::vector<PermissionResult> DesktopPermissions::Request(std::span<const std::string_view> names) {
    return Check(names);
}

PermissionResult DesktopPermissions::RequestOne(std::string_view name) {
    return CheckOne(name);
}

void DesktopPermissions::OpenAppSettings() {
    log_.Warning("Asked to open the app's permission settings, but a desktop has none to open");
}

} // namespace quillory
