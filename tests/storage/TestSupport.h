// Helpers for the storage tests: failure messages for byte buffers that should be equal (where they
// first differ, read as canvas pixels when a width is known), and readable names for case tables.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/App.h"

namespace quillory::testing {

inline ::testing::AssertionResult SameBytes(std::span<const uint8_t> expected,
                                            std::span<const uint8_t> actual, int canvasWidth = 0) {
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << "sizes differ: expected " << expected.size() << " bytes, got " << actual.size();
    }
    const auto [e, a] = std::mismatch(expected.begin(), expected.end(), actual.begin());
    if (e == expected.end()) {
        return ::testing::AssertionSuccess();
    }
    const auto offset = static_cast<size_t>(e - expected.begin());
    const auto wrong = std::count_if(expected.begin(), expected.end(),
                                     [&, i = size_t{0}](uint8_t b) mutable { return b != actual[i++]; });
    std::ostringstream out;
    out << wrong << " of " << expected.size() << " bytes differ; first at byte " << offset;
    if (canvasWidth > 0) {
        const size_t pixel = offset / 4;
        out << " (pixel x=" << pixel % size_t(canvasWidth) << " y=" << pixel / size_t(canvasWidth)
            << ", channel "
            << "RGBA"[offset % 4] << ")";
    }
    out << ": expected " << int(*e) << ", got " << int(*a);
    return ::testing::AssertionFailure() << out.str();
}

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillory-storage-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder(TempFolder&&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;
    const std::string& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const {
        return std::filesystem::path(path_) / name;
    }

private:
    std::string path_;
};

// Keeps every line written, so a test can count and read them.
class RecordingLog : public Log {
public:
    void Write(LogLevel level, std::string_view message) override {
        (void)level;
        lines.emplace_back(message);
    }
    std::vector<std::string> lines;
};

// Names each instance of a parameterised test after the `name` field of its case.
struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& instance) const {
        return instance.param.name;
    }
};

} // namespace quillory::testing

// In the unnamed namespace, which is the one each test file keeps its case tables in, so that
// argument-dependent lookup finds it there.
namespace quillory {
namespace {

// Case tables print as their names in failure messages instead of as raw bytes.
template <typename Case>
requires std::same_as<decltype(Case::name), std::string>
void PrintTo(const Case& testCase, std::ostream* out) {
    *out << testCase.name;
}

} // namespace
} // namespace quillory
