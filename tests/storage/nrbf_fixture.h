// SPDX-License-Identifier: MIT
#pragma once
// Test helpers for [MS-NRBF] streams: annotated hex fixtures and a byte builder for hand-made
// streams (other writers, malformed input).

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace nrbf_test {

/// Bytes of tests/support/fixtures/nrbf/NAME: hex pairs, "#" starts a comment to the line's end.
inline std::vector<uint8_t> LoadHexFixture(std::string_view name) {
    auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "support/fixtures/nrbf" / name;
    std::ifstream in(path);
    std::vector<uint8_t> out;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string hex;
        while (words >> hex) out.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
    }
    return out;
}

/// Builds a stream field by field.
struct Bytes {
    std::vector<uint8_t> v;

    Bytes& U8(uint8_t b) { v.push_back(b); return *this; }
    Bytes& I32(int32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
        return *this;
    }
    Bytes& I64(int64_t x) {
        for (int i = 0; i < 8; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint64_t>(x) >> (8 * i)));
        return *this;
    }
    Bytes& Str(std::string_view s) { // LengthPrefixedString
        auto n = static_cast<uint32_t>(s.size());
        while (n >= 0x80) { v.push_back(static_cast<uint8_t>(n | 0x80)); n >>= 7; }
        v.push_back(static_cast<uint8_t>(n));
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Raw(std::initializer_list<uint8_t> b) { v.insert(v.end(), b); return *this; }
    Bytes& Append(const Bytes& b) { v.insert(v.end(), b.v.begin(), b.v.end()); return *this; }

    Bytes& Header(int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    Bytes& Library(int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    Bytes& String(int32_t id, std::string_view s) { return U8(6).I32(id).Str(s); }
    Bytes& Ref(int32_t id) { return U8(9).I32(id); }
    Bytes& End() { return U8(11); }
};

/// A message of every kind the format has: a class of ten members of every binary type (Double,
/// Char, Decimal, DateTime, a boxed Int16, an int[2,3], a jagged int[2][], an object[] of two
/// "Kid"s (the second by ClassWithId), a string and a null, an untyped System.Version, a UInt64).
inline Bytes EveryShapeStream() {
    Bytes b;
    b.Header(1).Library(2, "Game");
    const char* names[] = {"d", "c", "dec", "t", "o", "grid", "jag", "kids", "ver", "u64"};
    b.U8(5).I32(1).Str("Root").I32(10);
    for (auto* n : names) b.Str(n);
    b.Raw({0, 0, 0, 0, 2, 3, 3, 5, 3, 0});               // binary types
    b.U8(6).U8(3).U8(5).U8(13);                         // Double, Char, Decimal, DateTime
    b.Str("System.Int32[,]").Str("System.Int32[][]").Str("System.Version").U8(16);
    b.I32(2);
    double d = 1.5;
    b.I64(std::bit_cast<int64_t>(d)).Raw({0xC3, 0xA9}).Str("-12.50").I64(0x4000000000000123);
    b.U8(8).U8(7).Raw({0xFD, 0xFF});                    // o: boxed Int16 -3
    b.Ref(10).Ref(11).Ref(12);
    b.U8(2).I32(13).Str("System.Version").I32(2).Str("_Major").Str("_Minor"); // untyped system class inline
    b.U8(8).U8(8).I32(4).U8(8).U8(8).I32(2);
    b.I64(-1);                                          // u64 = 0xFFFFFFFFFFFFFFFF
    // grid: int[2,3]
    b.U8(7).I32(10).U8(2).I32(2).I32(2).I32(3).U8(0).U8(8);
    for (int i = 0; i < 6; ++i) b.I32(i * 10);
    // jag: int[2][]: an inline int[2], then null
    b.U8(7).I32(11).U8(1).I32(1).I32(2).U8(7).U8(8);
    b.U8(15).I32(20).I32(2).U8(8).I32(7).I32(8).U8(10);
    // kids: object[] of a Kid, a second Kid by ClassWithId, a string, a null
    b.U8(16).I32(12).I32(4);
    b.U8(5).I32(30).Str("Kid").I32(1).Str("n").U8(0).U8(8).I32(2).I32(41);
    b.U8(1).I32(31).I32(30).I32(42);
    b.String(32, "hi").U8(10);
    b.End();

    return b;
}

} // namespace nrbf_test
