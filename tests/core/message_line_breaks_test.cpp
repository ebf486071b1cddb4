// SPDX-License-Identifier: MIT
// Every message of the game, in all twelve languages, set in the text boxes of the screens at
// the narrowest window: Japanese, Chinese and Thai lines start only at phrase ends, and no line
// of any language is wider than its box.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/text/phrase_breaks.h"
#include "tests/core/message_text_fixture.h"

namespace {

struct Box {
    const char* where;
    int width, fontSize;
};

// The text boxes messages are set in (layouts/), widest first; the message window's is the
// one the longest texts go to.
constexpr Box kBoxes[] = {
    {"tutorial page text", 600, 26},   {"message window", 540, 30}, {"tutorial page title", 420, 28},
    {"more-games title", 390, 30},     {"settings caption", 320, 26}, {"scene menu entry", 260, 30},
    {"save slot hint", 246, 24},
};
// The narrowest box a sentence may be set in, at the largest text.
constexpr Box kNarrowest = {"scene menu entry", 260, 30};
// A 1280 x 720 landscape window shows the portrait screen at 0.5625 pixels per unit.
constexpr float kScales[] = {1.0f, 0.5625f};

class MessageLineBreaksTest : public pwtest::MessageTextTest {
protected:
    pw::TextStyle style(const Box& box, float scale, int lang) const {
        pw::TextStyle st;
        st.fontSize = float(box.fontSize);
        st.pixelScale = scale;
        st.maxWidthPx = int(float(box.width) * scale);
        st.language = lang;
        st.bold = true;   // as the layouts set their texts
        return st;
    }

    /// Width in pixels of a piece of text set on one line.
    int widthOf(const std::string& text, pw::TextStyle st) const {
        st.maxWidthPx = 0;
        return renderer->metrics(text, st).width;
    }

};

TEST_F(MessageLineBreaksTest, EveryMessageFitsAndBreaksAtPhraseEndsInEveryBox) {
    for (const Box& box : kBoxes) {
        for (float scale : kScales) {
            for (int lang = 0; lang < 12; ++lang) {
                for (const std::string& id : table->Ids()) {
                    std::string text = table->Get(id, lang);
                    pw::TextStyle st = style(box, scale, lang);
                    pw::TextMetrics m = renderer->metrics(text, st);
                    std::string at = id + " in language " + std::to_string(lang) + " in the " + box.where +
                                     " at scale " + std::to_string(scale);
                    EXPECT_LE(m.inkX + m.inkWidth, st.maxWidthPx + 1) << at;
                    for (auto [a, b] : pw::phraseSpans(text, lang)) {
                        std::string phrase = text.substr(std::size_t(a), std::size_t(b - a));
                        // A phrase that alone nearly fills the box (its closing mark must still
                        // follow it on the line) may break inside; nothing else may.
                        if (widthOf(phrase, st) > st.maxWidthPx - int(std::ceil(st.fontPx()))) continue;
                        for (int start : m.lineStarts)
                            EXPECT_FALSE(start > a && start < b) << at << ": a line starts inside \"" << phrase << "\"";
                    }
                }
            }
        }
    }
}

// Chinese has no spaces between words: its messages carry break hints (U+200B) between the
// phrases of a long run, so every phrase fits in the narrowest box and no sentence ever falls
// back to breaking between any two characters.
TEST_F(MessageLineBreaksTest, EveryChinesePhraseFitsTheNarrowestBox) {
    for (int lang : {3, 4}) {
        pw::TextStyle st = style(kNarrowest, 1.0f, lang);
        for (const std::string& id : table->Ids()) {
            std::string text = table->Get(id, lang);
            for (auto [a, b] : pw::phraseSpans(text, lang)) {
                std::string phrase = text.substr(std::size_t(a), std::size_t(b - a));
                EXPECT_LE(widthOf(phrase, st), st.maxWidthPx)
                    << id << " in language " << lang << ": \"" << phrase << "\" needs a break hint";
            }
        }
    }
}

} // namespace
