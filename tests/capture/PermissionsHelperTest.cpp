// Each RuntimePermissionsHelper operation asks about its own list, in order, with the right kind
// of call, and reads the answers: a request needs every one granted, a denied-check needs one
// denied, and "should ask" counts as neither.
#include <gtest/gtest.h>

#include "board/RuntimePermissionsHelper.h"
#include "tests/capture/RecordingPlugins.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

using Results = std::vector<PermissionResult>;
constexpr auto kGranted = PermissionResult::Granted;
constexpr auto kDenied = PermissionResult::Denied;
constexpr auto kShouldAsk = PermissionResult::ShouldAsk;
// These are std::string, not literals, so that the table below can join them to the "request " and
// "check " prefixes with +.
const std::string kWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
const std::string kRead = "android.permission.READ_EXTERNAL_STORAGE";
const std::string kCamera = "android.permission.CAMERA";
const std::string kAudio = "android.permission.RECORD_AUDIO";

struct HelperCase {
    const char* name;
    // A plain function pointer, which fits because the helper's operations are static and take
    // just the service.
    bool (*operation)(PermissionService&);
    std::vector<std::string> asked; // "request NAME" / "check NAME", in order
    // Must be at least as long as `asked`: the test indexes both with the same i and does no
    // bounds check.
    Results answers;                // one per name asked, in the same order
    bool expected;
};

void PrintTo(const HelperCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"asked", c.asked}, testing::Field{"expected", c.expected});
}

class PermissionsHelper : public ::testing::TestWithParam<HelperCase> {};

// Loads the service with one answer per name, runs the operation, then compares what was recorded.
// A name the case does not list would be answered Granted by default, so the comparison of `asked`
// is what catches an operation asking for the wrong permission.
TEST_P(PermissionsHelper, AsksItsListAndReadsTheAnswers) {
    const HelperCase& c = GetParam();
    CallLines lines;
    // Keeps a reference to `lines`, which is therefore declared first and outlives it.
    RecordingPermissions service(lines);
    for (size_t i = 0; i < c.asked.size(); ++i) {
        // Takes the text after the first space: in "request android.permission.CAMERA" the space
        // is at 7, so the key starts at 8 and is "android.permission.CAMERA".
        service.answers[c.asked[i].substr(c.asked[i].find(' ') + 1)] = c.answers[i];
    }
    // Has to run before the two checks below, since this call fills both records.
    EXPECT_EQ(c.operation(service), c.expected);
    EXPECT_EQ(service.asked, c.asked);
    // `asked` grows by one entry per name but `lines` by one per call. Asking for two names one at
    // a time would leave `asked` the same and give 2 lines here.
    EXPECT_EQ(lines.size(), 1u) << "one call to the plug-in with the whole list";
}

using H = RuntimePermissionsHelper;
const std::string kRequest = "request ";
const std::string kCheck = "check ";

// ShouldAsk appears on both sides because it makes a request false and also leaves a denied-check
// false; the two operations are not opposites. The camera cases list the write permission too, and
// CameraCheckWriteDenied shows that its denial alone makes the check true although the camera
// itself is granted.
INSTANTIATE_TEST_SUITE_P(
    Operations, PermissionsHelper,
    ::testing::Values(
        HelperCase{"StorageBothGranted",
                   H::RequestStoragePermissions,
                   {kRequest + kWrite, kRequest + kRead},
                   {kGranted, kGranted},
                   true},
        HelperCase{"StorageReadDenied",
                   H::RequestStoragePermissions,
                   {kRequest + kWrite, kRequest + kRead},
                   {kGranted, kDenied},
                   false},
        HelperCase{"StorageWriteShouldAsk",
                   H::RequestStoragePermissions,
                   {kRequest + kWrite, kRequest + kRead},
                   {kShouldAsk, kGranted},
                   false},
        HelperCase{"StorageCheckOneDenied",
                   H::CheckDeniedStoragePermissions,
                   {kCheck + kWrite, kCheck + kRead},
                   {kGranted, kDenied},
                   true},
        HelperCase{"StorageCheckShouldAskIsNotDenied",
                   H::CheckDeniedStoragePermissions,
                   {kCheck + kWrite, kCheck + kRead},
                   {kShouldAsk, kShouldAsk},
                   false},
        HelperCase{"StorageCheckAllGranted",
                   H::CheckDeniedStoragePermissions,
                   {kCheck + kWrite, kCheck + kRead},
                   {kGranted, kGranted},
                   false},
        HelperCase{"CameraBothGranted",
                   H::RequestCameraPermissions,
                   {kRequest + kWrite, kRequest + kCamera},
                   {kGranted, kGranted},
                   true},
        HelperCase{"CameraDenied",
                   H::RequestCameraPermissions,
                   {kRequest + kWrite, kRequest + kCamera},
                   {kGranted, kDenied},
                   false},
        HelperCase{"CameraCheckWriteDenied",
                   H::CheckDeniedCameraPermissions,
                   {kCheck + kWrite, kCheck + kCamera},
                   {kDenied, kGranted},
                   true},
        HelperCase{"CameraCheckShouldAsk",
                   H::CheckDeniedCameraPermissions,
                   {kCheck + kWrite, kCheck + kCamera},
                   {kGranted, kShouldAsk},
                   false},
        HelperCase{
            "MicrophoneGranted", H::RequestMicrophonePermissions, {kRequest + kAudio}, {kGranted}, true},
        HelperCase{
            "MicrophoneShouldAsk", H::RequestMicrophonePermissions, {kRequest + kAudio}, {kShouldAsk}, false},
        HelperCase{
            "MicrophoneCheckDenied", H::CheckDeniedMicrophonePermissions, {kCheck + kAudio}, {kDenied}, true},
        HelperCase{"MicrophoneCheckGranted",
                   H::CheckDeniedMicrophonePermissions,
                   {kCheck + kAudio},
                   {kGranted},
                   false}),
    [](const auto& p) { return std::string(p.param.name); });

// A plug-in that answers for fewer names than asked has not granted the rest.
class ShortAnswers : public RecordingPermissions {
public:
    using RecordingPermissions::RecordingPermissions;
    // Records the full list through the base class, then drops the answer for the last name. The
    // list must not be empty, as pop_back on an empty vector is undefined.
    std::vector<PermissionResult> Request(std::span<const std::string_view> names) override {
        auto results = RecordingPermissions::Request(names);
        results.pop_back();
        return results;
    }
};

// No answers are set, so both storage names default to Granted and one is then dropped, leaving
// {Granted} for two names. Checking only that every answer received is a grant would return true
// here, so the number of answers has to count as well.
TEST(PermissionsHelperAnswers, AMissingAnswerIsNotAGrant) {
    CallLines lines;
    ShortAnswers service(lines);
    EXPECT_FALSE(RuntimePermissionsHelper::RequestStoragePermissions(service));
}

} // namespace
} // namespace quillory::testing
