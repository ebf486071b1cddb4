// SPDX-License-Identifier: MIT
// Line breaks of Japanese, Chinese and Thai fall at the ends of phrases: the rule itself, and
// what the renderer makes of it.
#include "platform/text/phrase_breaks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/platform/text/text_fixture.h"

namespace {

/// Byte offsets inside the text where the rule leaves a break possible.
std::set<int> AllowedBreaks(const std::string& text, int language) {
    auto spans = pw::phraseSpans(text, language);
    std::set<int> out;
    for (int i = 1; i < int(text.size()); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;   // inside a character
        bool inside = false;
        for (auto [a, b] : spans) inside = inside || (i > a && i < b);
        if (!inside) out.insert(i);
    }
    return out;
}

struct Case {
    int language;
    const char* marked;   // "|" marks each place a break must stay possible; nowhere else
};

TEST(PhraseBreaksTest, BreaksOnlyBetweenPhrases) {
    const Case cases[] = {
        {1, "写真を|見てね"},
        {1, "保存されていない|データは|削除されます|。"},
        {1, "お友だちに|好きな|服を|着せて|、|きれいな|背景を|選ぼう|！"},
        {1, "アバター|"},   // a trailing marker means nothing: no break after the end
        {3, "选一个好看的背景|，|再用对话框讲故事吧|！"},
        {4, "選一個好看的背景|，|再用對話框講故事吧|！"},
        {10, "เลือกฉากหลังที่สวยงาม| |แล้วเล่าเรื่อง"},
    };
    for (const Case& c : cases) {
        std::string text, marked = c.marked;
        std::set<int> expected;
        for (char ch : marked) {
            if (ch == '|') expected.insert(int(text.size()));
            else text += ch;
        }
        expected.erase(int(text.size()));
        EXPECT_EQ(AllowedBreaks(text, c.language), expected) << c.marked;
    }
}

TEST(PhraseBreaksTest, OtherLanguagesAndMixedTextKeepTheirRules) {
    for (int language : {0, 2, 5, 6, 7, 8, 9, 11})
        EXPECT_TRUE(pw::phraseSpans("保存されていないデータ", language).empty()) << language;
    // A particle stays with the Latin word before it; the next phrase starts after it.
    auto spans = pw::phraseSpans("GIFを保存", 1);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0], (std::pair<int, int>{2, 6}));
    EXPECT_EQ(spans[1], (std::pair<int, int>{6, 12}));
}

TEST(PhraseBreaksTest, RendererWrapsJapaneseAtPhraseEnds) {
    pw::TextRenderer& r = pw::test::sharedRenderer();
    pw::TextStyle style;
    style.fontSize = 30;
    style.language = 1;
    const std::string text = "保存されていないデータは削除されます。保存しますか？";
    auto spans = pw::phraseSpans(text, 1);
    for (int width : {260, 320, 400}) {
        style.maxWidthPx = width;
        pw::TextMetrics m = r.metrics(text, style);
        ASSERT_GT(m.lineStarts.size(), 1u) << width;
        for (int start : m.lineStarts)
            for (auto [a, b] : spans) EXPECT_FALSE(start > a && start < b) << "line starts inside a phrase at " << start << ", width " << width;
    }
    // A phrase longer than the box breaks anyway rather than sticking out.
    style.maxWidthPx = 60;
    pw::TextMetrics m = r.metrics("保存されていない", style);
    EXPECT_LE(m.width, 60);
    EXPECT_GT(m.lineStarts.size(), 1u);
}

TEST(PhraseBreaksTest, OnlyThePhraseTooLongForTheBoxBreaksInside) {
    // A child's typed Chinese run without punctuation, then short phrases: the long run breaks
    // where it must, the short ones stay whole.
    pw::TextRenderer& r = pw::test::sharedRenderer();
    pw::TextStyle style;
    style.fontSize = 30;
    style.language = 3;
    style.maxWidthPx = 200;
    const std::string text = "我们今天一起去公园里玩了很久很久，真开心，再见啦。";
    pw::TextMetrics m = r.metrics(text, style);
    EXPECT_LE(m.inkX + m.inkWidth, 201);
    const std::size_t shortStart = text.find("，") + std::string("，").size();
    for (auto [a, b] : pw::phraseSpans(text, 3)) {
        if (std::size_t(a) < shortStart) continue;
        for (int start : m.lineStarts) EXPECT_FALSE(start > a && start < b) << "inside " << text.substr(a, b - a);
    }
}

} // namespace
