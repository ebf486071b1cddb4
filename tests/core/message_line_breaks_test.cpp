// Every message of the game, in all twelve languages, set in the message window's text box at
// the narrowest window: Japanese, Chinese and Thai lines start only at phrase ends, and no line
// of any language is wider than the box.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/message_table.h"
#include "platform/text/phrase_breaks.h"
#include "platform/text/text_renderer.h"
#include "tests/support/game_fixture.h"

namespace {

TEST(MessageLineBreaksTest, EveryMessageBreaksAtPhraseEnds) {
    std::ifstream in(pwtest::resourceRoot() / "Data" / "Messages.json");
    std::stringstream s;
    s << in.rdbuf();
    auto table = MessageTable::Parse(s.str());
    ASSERT_TRUE(table) << table.error();
    pwtest::TempDir cache;
    auto r = pw::TextRenderer::create({.cacheDir = cache.path()});
    ASSERT_TRUE(r) << r.error();
    // The message window's text box (540 units, 30-unit text) at the narrowest window: a
    // 1280 x 720 landscape window shows the portrait screen at 0.5625 pixels per unit.
    for (float scale : {1.0f, 0.5625f}) {
        for (int lang = 0; lang < 12; ++lang) {
            for (const std::string& id : table->Ids()) {
                std::string text = table->Get(id, lang);
                pw::TextStyle style;
                style.fontSize = 30;
                style.pixelScale = scale;
                style.maxWidthPx = int(540 * scale);
                style.language = lang;
                pw::TextMetrics m = (*r)->metrics(text, style);
                EXPECT_LE(m.inkX + m.inkWidth, style.maxWidthPx + 1) << id << " in language " << lang;
                for (auto [a, b] : pw::phraseSpans(text, lang))
                    for (int start : m.lineStarts)
                        EXPECT_FALSE(start > a && start < b)
                            << id << " in language " << lang << " at scale " << scale << ": a line starts inside \""
                            << text.substr(std::size_t(a), std::size_t(b - a)) << "\"";
            }
        }
    }
}

} // namespace
