// SPDX-License-Identifier: MIT
// The stand-in for floating-point std::from_chars (used where the standard library has none,
// as in the browser build) must read every text exactly as std::from_chars does: the same value
// to the bit, the same end and the same error, including what from_chars refuses.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/base/float_from_chars.h"

namespace {

const char* const kTexts[] = {
    "0", "-0", "1", "1.5", "-2.25", "0.1", "3.14159265358979323846", "1e10", "1E-5", "2.5e+3", "1e", "1e+",
    ".5", "5.", ".", "-", "", "+1", " 1", "\t2", "1 ", "12abc", "0x10", "-0x1p3", "0X", "inf", "-inf", "INF",
    "infinity", "nan", "NaN", "nan(123)", "1e400", "-1e400", "1e-400", "4.9e-324", "1.7976931348623157e308",
    "3.4028235e38", "3.5e38", "1e-46", "0.000000000000000000000000000000000000000000001", "123456789012345678901234567890",
    "1,5", "1..2", "--1", "e5", "x", "0.30000000000000004", "2.2250738585072014e-308", "9007199254740993",
};

template <class F>
void expectSame(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    F want = F(42), have = F(42);
    auto w = std::from_chars(first, last, want);
    auto h = pw::strtodFromChars(first, last, have);
    EXPECT_EQ(h.ec, w.ec) << '"' << text << '"';
    EXPECT_EQ(h.ptr - first, w.ptr - first) << '"' << text << '"';
    using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
    if (std::isnan(want)) EXPECT_TRUE(std::isnan(have)) << '"' << text << '"';
    else EXPECT_EQ(std::bit_cast<Bits>(have), std::bit_cast<Bits>(want)) << '"' << text << "\": " << have << " vs " << want;
}

TEST(FloatFromChars, ReadsEveryTextAsStdFromCharsDoes) {
    for (const char* t : kTexts) {
        expectSame<double>(t);
        expectSame<float>(t);
    }
}

TEST(FloatFromChars, StopsAtTheEndGivenNotAtTheTerminator) {
    // Only the first three characters are the text: the digits after them are not read.
    const char buf[] = "1.25";
    double v = 0;
    auto r = pw::strtodFromChars(buf, buf + 3, v);
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr, buf + 3);
    EXPECT_EQ(v, 1.2);
}

} // namespace
