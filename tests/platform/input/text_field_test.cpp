// SPDX-License-Identifier: MIT
// What a text field takes from the keyboard, the input method, a paste or a script: whole valid
// UTF-8 characters only, no control characters, the length limit in characters.

#include <gtest/gtest.h>

#include "platform/base/utf8.h"
#include "platform/input/widgets.h"

namespace {

TEST(TextFieldTest, TakesOnlyValidCharactersAndNoControls) {
    // Some literals are split because a hex escape takes in every hex digit after it: "\x80b"
    // would be read as one escape, not a byte and a letter. The NUL case passes its length, 3,
    // since a plain C string would end at the zero.
    struct Case { const char* name; std::string typed, kept; } cases[] = {
        {"plain", "Hello", "Hello"},
        {"emoji and accents", "\xF0\x9F\x90\xB1 caf\xC3\xA9", "\xF0\x9F\x90\xB1 caf\xC3\xA9"},
        {"lone continuation", "a\x80" "b", "ab"},
        {"truncated at the end", "ok\xE2\x82", "ok"},
        {"overlong slash", "\xC0\xAF/", "/"},
        {"surrogate", "x\xED\xA0\x80y", "xy"},
        {"past U+10FFFF", "\xF4\x90\x80\x80!", "!"},
        {"line breaks and tab", "a\nb\r\tc", "abc"},
        {"escape, bell, delete", "\x1B[2J\x07\x7F" "d", "[2Jd"},
        {"C1 control", "e\xC2\x85" "f", "ef"},
        {"NUL", std::string("g\0h", 3), "gh"},
    };
    for (const Case& c : cases) {
        pw::Node n("IF_Text");
        n.addInputField();
        pw::typeIntoField(n, c.typed);
        EXPECT_EQ(n.inputField()->text, c.kept) << c.name;
        EXPECT_TRUE(pw::isValidUtf8(n.inputField()->text)) << c.name;
    }
}

// The emoji takes 4 bytes, the kana 3 and the "a" 1, so the three characters kept fill 8 bytes and
// only "b" is dropped.
TEST(TextFieldTest, TheLimitCountsCharactersNotBytes) {
    pw::Node n("IF_Text");
    n.addInputField().maxLength = 3;
    pw::typeIntoField(n, "\xF0\x9F\x98\x80\xE3\x81\x82" "a" "b");
    EXPECT_EQ(n.inputField()->text, "\xF0\x9F\x98\x80\xE3\x81\x82" "a");
    // setFieldText replaces the old text. The two bad bytes go before the limit is counted, so
    // "xyz" fits and "w" is cut.
    pw::setFieldText(n, std::string("\xFF\xFE") + "xyzw");
    EXPECT_EQ(n.inputField()->text, "xyz");
}

// A cut-off but well-begun sequence gives one U+FFFD, as E2 82 does; bytes that cannot begin or
// continue one give one each, so ED A0 80 gives three.
TEST(Utf8Test, RepairsIllFormedTextAsDotNetDoes) {
    const std::string R = "\xEF\xBF\xBD";
    EXPECT_EQ(pw::toValidUtf8("a\xC0\xAF" "b"), "a" + R + R + "b");
    EXPECT_EQ(pw::toValidUtf8("\xE2\x82"), R);
    EXPECT_EQ(pw::toValidUtf8("\xED\xA0\x80"), R + R + R);
    EXPECT_EQ(pw::toValidUtf8("\xF1\x80\x80" "A"), R + "A");
    EXPECT_EQ(pw::toValidUtf8("\xE2\x82\xAC"), "\xE2\x82\xAC");
}

} // namespace
