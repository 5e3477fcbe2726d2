// What differs between the toolchains Quillory is built with, kept in this one place: the web
// build's C++ library (emscripten's libc++) has coroutines only as <experimental/coroutine> and
// no std::from_chars or std::to_chars for floating point, and WebAssembly has no function
// multiversioning. Code names quillory::coro, FromChars, ToChars and QUILLORY_ALSO_FOR_AVX2 instead.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
namespace quillory::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace quillory::coro
#else
#include <experimental/coroutine>
namespace quillory::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace quillory::coro
#endif

// A function also built for AVX2 and picked at load time where the CPU has it (x86 only: other
// targets build the one version).
#if defined(__x86_64__) || defined(__i386__)
#define QUILLORY_ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define QUILLORY_ALSO_FOR_AVX2
#endif

namespace quillory {

// std::from_chars for a double (general format): the whole text or a prefix of it, no leading
// space or '+', result_out_of_range leaving `value` as it was.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    return std::from_chars(first, last, value);
#else
    // strtod reads more forms than from_chars (space, '+', hexadecimal): those are turned down
    // first, so both builds accept the same numbers.
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool hex = last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (digits == last || hex || *digits == ' ' || *digits == '+' || *digits == '\t' || *digits == '\n') {
        return {first, std::errc::invalid_argument};
    }
    const std::string text(first, last); // strtod needs the terminating zero
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (stop == first) {
        return {first, std::errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {stop, std::errc::result_out_of_range};
    }
    value = read;
    return {stop, std::errc()};
#endif
}

// std::to_chars for a float, shortest form: the fewest digits that read back as the same float.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    return std::to_chars(first, last, value);
#else
    constexpr int kMostDigits = 9; // enough for every float
    int written = 0;
    for (int digits = 1; digits <= kMostDigits; ++digits) {
        written = std::snprintf(first, static_cast<size_t>(last - first), "%.*g", digits,
                                static_cast<double>(value));
        if (written < 0 || written >= last - first) {
            return {last, std::errc::value_too_large};
        }
        if (std::strtof(first, nullptr) == value) {
            break;
        }
    }
    return {first + written, std::errc()};
#endif
}

} // namespace quillory
