// Asks the permission service about the Android permissions the app may need, as a fixed list per
// purpose. Each Request… is true only when every permission of its list is granted; each
// CheckDenied… is true when at least one is denied. A should-ask result is neither.
#pragma once

#include "platform/Permissions.h"

namespace quillory {

class RuntimePermissionsHelper {
public:
    RuntimePermissionsHelper() = delete;

    static bool RequestStoragePermissions(PermissionService& service);
    static bool CheckDeniedStoragePermissions(PermissionService& service);
    static bool RequestCameraPermissions(PermissionService& service);
    static bool CheckDeniedCameraPermissions(PermissionService& service);
    static bool RequestMicrophonePermissions(PermissionService& service);
    static bool CheckDeniedMicrophonePermissions(PermissionService& service);
};

} // namespace quillory
