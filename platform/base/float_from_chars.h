// SPDX-License-Identifier: MIT
#pragma once
// std::from_chars for float and double, where the standard library lacks it. libc++ before 20
// (the browser build's) has only the integer overloads; there the same contract is kept with the
// C library's correctly rounded strtod/strtof: no leading blanks or '+', "inf" and "nan" taken,
// general format only (so "0x1p3" reads as the 0 before the 'x'), subnormal results kept, a text
// beyond the type's range leaves the value alone and says so. Everywhere else floatFromChars is
// std::from_chars itself; the stand-in is compiled everywhere so the native tests hold it to that.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace pw {

template <class F>
std::from_chars_result strtodFromChars(const char* first, const char* last, F& value) {
    static_assert(std::is_same_v<F, float> || std::is_same_v<F, double>);
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // strtod would skip blanks and take '+': from_chars takes neither.
    auto startsNumber = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N'; };
    if (p == last || !startsNumber(*p)) return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // Nor hexadecimal without being asked: "0x10" is the number 0 followed by "x10".
    const std::size_t digits = std::size_t(p - first);
    if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1);
    errno = 0;
    char* end = nullptr;
    F parsed;
    if constexpr (std::is_same_v<F, float>) parsed = std::strtof(text.c_str(), &end);
    else parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // strtod says ERANGE for a subnormal result too, which from_chars takes as it is; only a
    // text beyond the type's range (read as 0 or infinity) is out of range.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

template <class F>
std::from_chars_result floatFromChars(const char* first, const char* last, F& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(first, last, value);
#else
    return strtodFromChars(first, last, value);
#endif
}

} // namespace pw
