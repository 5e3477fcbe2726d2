// Runtime permissions by their system names ("android.permission.CAMERA"). A request returns only
// after the user has answered (at once when nothing needs asking), with one result per name in the
// order given; a check never asks. Where a platform has no runtime permissions, all are granted.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace quillory {

// ShouldAsk: not granted yet, and the system would show the user a prompt for it.
enum class PermissionResult { Denied, Granted, ShouldAsk };

class PermissionService {
public:
    virtual ~PermissionService() = default;
    virtual std::vector<PermissionResult> Check(std::span<const std::string_view> names) = 0;
    virtual PermissionResult CheckOne(std::string_view name) = 0;
    virtual std::vector<PermissionResult> Request(std::span<const std::string_view> names) = 0;
    virtual PermissionResult RequestOne(std::string_view name) = 0;
    // Opens the system page where the user can grant this app's permissions; returns at once.
    virtual void OpenAppSettings() = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    PermissionService() = default;
    PermissionService(const PermissionService&) = default;
    PermissionService& operator=(const PermissionService&) = default;
    PermissionService(PermissionService&&) = default;
    PermissionService& operator=(PermissionService&&) = default;
};

} // namespace quillory
