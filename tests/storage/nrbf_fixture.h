#pragma once
// Test helpers for [MS-NRBF] streams: annotated hex fixtures and a byte builder for hand-made
// streams (other writers, malformed input).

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

} // namespace nrbf_test
