// Looking at mixed sound in tests: its loudness, where two mixes first differ, and a short
// description of either, so a failure says what was heard instead of dumping thousands of samples.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <sstream>
#include <string>

namespace quillory::testing {

inline constexpr const char* kTestAssets = QUILLORY_TEST_ASSETS; // the app's own assets folder

// The largest sample magnitude; 0 is silence.
inline int Peak(std::span<const int16_t> samples) {
    int peak = 0;
    for (const int16_t sample : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

inline std::optional<size_t> FirstDifference(std::span<const int16_t> a, std::span<const int16_t> b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return i;
        }
    }
    return a.size() == b.size() ? std::nullopt : std::optional(common);
}

// Up to `count` samples from `at`, for a failure message.
inline std::string SamplesNear(std::span<const int16_t> samples, size_t at, size_t count = 8) {
    std::ostringstream text;
    text << "[" << at << "..]:";
    for (size_t i = at; i < std::min(samples.size(), at + count); ++i) {
        text << ' ' << samples[i];
    }
    return text.str();
}

// Empty when the two mixes are equal; otherwise the first differing sample and both neighbourhoods.
inline std::string CompareMixes(std::span<const int16_t> actual, std::span<const int16_t> expected) {
    const std::optional<size_t> at = FirstDifference(actual, expected);
    if (!at) {
        return {};
    }
    std::ostringstream text;
    text << "sizes " << actual.size() << " and " << expected.size() << ", first difference at sample " << *at
         << "\n  actual   " << SamplesNear(actual, *at) << "\n  expected " << SamplesNear(expected, *at);
    return text.str();
}

inline ::testing::AssertionResult SameMix(std::span<const int16_t> actual,
                                          std::span<const int16_t> expected) {
    const std::string difference = CompareMixes(actual, expected);
    if (difference.empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << difference;
}

} // namespace quillory::testing
