// SPDX-License-Identifier: MIT
#include "storage/base64.h"

#include <gtest/gtest.h>

namespace {

// Goes by the view's length, and each char becomes its unsigned byte, so "\xfb" gives 0xFB.
std::vector<uint8_t> BytesOf(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    // The rows take the last group through one, two and three bytes. The final row splits into the
    // six-bit values 62, 63, 62, 63, which reaches both + and /.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(Base64Encode(BytesOf(plain)), text);
        auto decoded = Base64Decode(text);
        ASSERT_TRUE(decoded) << text << ": " << decoded.error();
        EXPECT_EQ(*decoded, BytesOf(plain)) << text;
    }
}

TEST(Base64Test, RoundTripsEveryByteAtEveryLengthRemainder) {
    std::vector<uint8_t> bytes;
    // The comparison comes before the push, so pass n tests exactly n bytes, starting with none.
    for (int n = 0; n < 300; ++n) {
        auto decoded = Base64Decode(Base64Encode(bytes));
        ASSERT_TRUE(decoded);
        ASSERT_EQ(*decoded, bytes) << n;
        // The cast keeps the value modulo 256: n = 37 gives 262, stored as 6. As 7 is odd, the
        // first 256 passes produce every byte value once.
        bytes.push_back(static_cast<uint8_t>(n * 7 + 3));
    }
}

TEST(Base64Test, RejectsTextThatIsNotStrictBase64) {
    // Length is judged before characters: five characters ending in a newline fail as a length,
    // four ending in a space as a character. In "Zh==" the h is 33, binary 100001, whose low four
    // bits belong to no byte and must be zero.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Zm9", "multiple of 4"},
        {"Zm9vY", "multiple of 4"},
        {"Zm9v\n", "multiple of 4"},
        {"Zm 9v", "multiple of 4"},
        {"Zm9 ", "invalid character"},
        {"Zm9v\r\nZm9v", "multiple of 4"},
        {"Zm-_", "invalid character"},
        {"=Zm9", "padding"},
        {"Zm=v", "padding"},
        {"Z===", "padding"},
        {"Zg==Zm9v", "padding"},
        {"Zh==", "non-zero bits"},
        {"Zm9=", "non-zero bits"},
        {"empty", "multiple of 4"},
        {std::string_view("Zm\0v", 4), "invalid character"},
        {"Zm9v\xc3\xa9==", "invalid character"},
    };
    for (const auto& [text, reason] : cases) {
        auto decoded = Base64Decode(text);
        ASSERT_FALSE(decoded) << text;
        EXPECT_NE(decoded.error().find(reason), std::string::npos) << text << " -> " << decoded.error();
    }
}

} // namespace
