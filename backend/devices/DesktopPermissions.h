// The permission service of a desktop run. A desktop has no runtime permissions: what the app may
// touch is settled by the user account it runs under, so every permission is granted, and there
// is no settings page to open (asking for one says so in the log).
#pragma once

#include "platform/App.h"
#include "platform/Permissions.h"

namespace quillory {

class DesktopPermissions : public PermissionService {
public:
    explicit DesktopPermissions(Log& log) : log_(log) {}

    std::vector<PermissionResult> Check(std::span<const std::string_view> names) override;
    PermissionResult CheckOne(std::string_view name) override;
    std::vector<PermissionResult> Request(std::span<const std::string_view> names) override;
    PermissionResult RequestOne(std::string_view name) override;
    void OpenAppSettings() override;

private:
    Log& log_;
};

} // namespace quillory
