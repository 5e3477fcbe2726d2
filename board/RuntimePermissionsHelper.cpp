/*
 * Turns the permission service's per-name results into one yes or no for each purpose. Each public
 * method pairs a fixed name list with one of two tests: the Request methods ask the service for
 * the list and pass the answer to AllGranted, while the CheckDenied methods only check it and pass
 * the answer to AnyDenied. No state is kept between calls, so an answer rests on the results of
 * its own call alone.
 */
#include "board/RuntimePermissionsHelper.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quillory {

namespace {

constexpr std::string_view kWriteStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
constexpr std::string_view kReadStorage = "android.permission.READ_EXTERNAL_STORAGE";
constexpr std::string_view kCamera = "android.permission.CAMERA";
constexpr std::string_view kRecordAudio = "android.permission.RECORD_AUDIO";

constexpr std::array<std::string_view, 2> kStorage{kWriteStorage, kReadStorage};
// Writing storage is part of this list, so a camera request with the camera granted but storage
// refused still returns false.
constexpr std::array<std::string_view, 2> kCameraAndStorage{kWriteStorage, kCamera};
constexpr std::array<std::string_view, 1> kMicrophone{kRecordAudio};

// A service that answers with fewer results than names asked about has not granted the rest.
bool AllGranted(const std::vector<PermissionResult>& results, size_t asked) {
    // The size test must come first: it keeps the end of the range inside the vector. Results
    // beyond the number asked are ignored.
    return results.size() >= asked &&
           std::all_of(results.begin(), results.begin() + static_cast<ptrdiff_t>(asked),
                       [](PermissionResult result) { return result == PermissionResult::Granted; });
}

// An empty result list gives false, so false here does not mean that the permissions are granted.
bool AnyDenied(const std::vector<PermissionResult>& results) {
    return std::find(results.begin(), results.end(), PermissionResult::Denied) != results.end();
}

} // namespace

bool RuntimePermissionsHelper::RequestStoragePermissions(PermissionService& service) {
    return AllGranted(service.Request(kStorage), kStorage.size());
}

bool RuntimePermissionsHelper::CheckDeniedStoragePermissions(PermissionService& service) {
    return AnyDenied(service.Check(kStorage));
}

bool RuntimePermissionsHelper::RequestCameraPermissions(PermissionService& service) {
    return AllGranted(service.Request(kCameraAndStorage), kCameraAndStorage.size());
}

bool RuntimePermissionsHelper::CheckDeniedCameraPermissions(PermissionService& service) {
    return AnyDenied(service.Check(kCameraAndStorage));
}

bool RuntimePermissionsHelper::RequestMicrophonePermissions(PermissionService& service) {
    return AllGranted(service.Request(kMicrophone), kMicrophone.size());
}

bool RuntimePermissionsHelper::CheckDeniedMicrophonePermissions(PermissionService& service) {
    return AnyDenied(service.Check(kMicrophone));
}

} // namespace quillory
