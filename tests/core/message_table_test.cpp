// SPDX-License-Identifier: MIT
// The message table: the game's own table is complete and sound in all twelve languages, every
// text can be set in its language's fonts, and the check catches what a translator can get wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/message_table.h"
#include "platform/image/png_codec.h"
#include "platform/text/text_renderer.h"
#include "tests/support/game_fixture.h"

namespace {

// Parses the game's own Messages.json and small tables written as JSON strings, then compares
// lookups, the split into dynamic parts and the findings of Check() with expected values. Row and
// Table build the JSON text, and Problems folds a parse error and the check's findings into one
// list that the fault cases search. The last test also sets every text with a real renderer and
// counts characters that have no glyph.
std::string ReadGameTable() {
    std::ifstream in(pwtest::resourceRoot() / "Data" / "Messages.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file that cannot be read arrives as an empty string, which Parse refuses. The failure is
// recorded without ending the test, and an empty table is returned so that the caller still has an
// object to query.
MessageTable GameTable() {
    auto t = MessageTable::Parse(ReadGameTable());
    EXPECT_TRUE(t) << (t ? "" : t.error());
    return t ? std::move(*t) : MessageTable{};
}

// The texts go into the JSON unescaped, so a caller writes a line break as a double backslash and
// n, which the parser then reads as a JSON escape. Row("Hi", "x") gives "Hi" followed by eleven
// times "x".
std::string Row(const std::string& english, const std::string& others) {
    std::string r = "[\"" + english + "\"";
    for (int i = 1; i < 12; ++i) r += ",\"" + others + "\"";
    return r + "]";
}

// A small sound table around one message row.
std::string Table(const std::string& messages, const std::string& extra = "") {
    std::string twelve = Row("Pomwick", "Pomwick");
    // Everything but the messages is filled in for all twelve languages, so a reported problem
    // comes from the rows passed in. The first store country is empty, which the check accepts for
    // English.
    return "{\"languages\":" + twelve + ",\"hashtags\":" + twelve +
           ",\"storeCountries\":[\"\",\"jp\",\"kr\",\"cn\",\"tw\",\"fr\",\"de\",\"es\",\"br\",\"ru\",\"th\",\"vn\"]," +
           "\"keep\":[\"Pomwick/Pictures\",\"Pictures\"]" + extra + ",\"messages\":{" + messages + "}}";
}

// An empty list means that the text was parsed and found sound; a parse error becomes a single
// entry.
std::vector<std::string> Problems(const std::string& json) {
    auto t = MessageTable::Parse(json);
    if (!t) return {"parse: " + t.error()};
    return t->Check();
}

TEST(MessageTableTest, GameTableIsCompleteAndSound) {
    MessageTable t = GameTable();
    // Each problem is its own failure, so one run names every gap in the table.
    for (const std::string& p : t.Check()) ADD_FAILURE() << p;
    // The ids the screens look up.
    for (const char* id : {"PrivacyPolicy", "AgeEnter", "ReviewText", "PlayNow", "OtherGame1", "OtherGame5", "MenuReset",
                           "MenuSaveLoad", "MenuSetting", "MenuTutorial", "MenuMoreGames", "MenuLeaveGame", "InfoLimitItem",
                           "InfoAvatarAdd", "GifWaiting", "STutorial8Text2Folders", "ATutorial6Text2"})
        EXPECT_TRUE(t.Has(id)) << id;
    EXPECT_EQ(t.Get("AgeEnter", 0), "Please enter your age");
    EXPECT_EQ(t.Get("ReviewText", 0),
              "Thank you for enjoying 'Pomwick'.\n\nWe can make more fun game if you write review the game.");
    // The number is joined straight onto the message, so the text must keep its trailing space.
    EXPECT_EQ(t.Get("InfoLimitItem", 0) + "150", "Item max limit reached. : 150");
    EXPECT_EQ(t.LanguageNames().size(), 12u);
    EXPECT_EQ(t.LanguageNames()[1], "日本語");
}

TEST(MessageTableTest, LanguageIndexOutsideOneToElevenIsEnglish) {
    MessageTable t = GameTable();
    // -1 and 12 lie just outside the valid range on either side.
    for (int lang : {-1, 0, 12, 99}) EXPECT_EQ(t.Get("PlayNow", lang), "Play Now") << lang;
    EXPECT_NE(t.Get("PlayNow", 11), "Play Now");
    // An unknown id comes back as the text itself, so a missing message shows up by name.
    EXPECT_EQ(t.Get("NoSuchMessage", 3), "NoSuchMessage");
}

TEST(MessageTableTest, EmptyTranslationFallsBackToEnglish) {
    // Index 1 is the empty one and gives "Hi"; index 2 still gives "b", so the gap does not shift
    // the later languages.
    auto t = MessageTable::Parse(Table("\"A\":[\"Hi\",\"\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\"]"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Get("A", 1), "Hi");
    EXPECT_EQ(t->Get("A", 2), "b");
    EXPECT_FALSE(t->Check().empty());   // but the check names the gap
}

TEST(MessageTableTest, SharingSettingsPerLanguage) {
    MessageTable t = GameTable();
    const std::pair<int, const char*> hashtags[] = {{0, "#Pomwick"}, {5, "#Pomwick"}, {6, "#Pomwick"}, {7, "#Pomwick"},
                                                    {-3, "#Pomwick"}, {12, "#Pomwick"}, {1, "#ポムウィック"}, {9, "#Помвик"}};
    for (auto [lang, tag] : hashtags) EXPECT_EQ(t.Hashtag(lang), tag) << lang;
    // Indexes out of range behave like English, whose country is the empty string.
    const std::pair<int, const char*> countries[] = {{0, ""}, {-1, ""}, {12, ""}, {1, "jp"}, {2, "kr"}, {3, "cn"}, {4, "tw"},
                                                     {5, "fr"}, {6, "de"}, {7, "es"}, {8, "br"}, {9, "ru"}, {10, "th"}, {11, "vn"}};
    for (auto [lang, code] : countries) EXPECT_EQ(t.StoreCountry(lang), code) << lang;
}

TEST(MessageTableTest, DynamicParts) {
    const std::vector<std::string> keep = {"Pomwick/Pictures", "Pictures"};
    using V = std::vector<std::string>;
    EXPECT_EQ(DynamicParts("Item max limit reached. : ", keep), V{});
    EXPECT_EQ(DynamicParts("between 1 and 999.", keep), (V{"1", "999"}));
    // Parts come in order of appearance, and a double line break is one part, distinct from a
    // single one.
    EXPECT_EQ(DynamicParts("a\n\nb\nc {0} d", keep), (V{"\n\n", "\n", "{0}"}));
    // The longer kept name is matched whole: "Pictures" is not reported a second time from inside
    // it. The list number comes without its full stop.
    EXPECT_EQ(DynamicParts("x :\n\n1. Shot : Pomwick/Pictures", keep), (V{"\n\n", "1", "Pomwick/Pictures"}));
    EXPECT_EQ(DynamicParts("Pictures", keep), V{"Pictures"});
}

struct FaultCase {
    const char* name;
    std::string json;
    const char* expected;   // part of the reported problem
};

TEST(MessageTableTest, CheckCatchesTranslatorMistakes) {
    const FaultCase cases[] = {
        {"a language missing", Table("\"A\":[\"a\",\"b\",\"c\"]"), "has 3 languages"},
        {"an empty translation", Table("\"A\":" + Row("Hi", "")), "lacks language"},
        {"a number changed", Table("\"A\":" + Row("between 1 and 999.", "entre 1 et 99.")), "dynamic parts"},
        {"a number dropped", Table("\"A\":" + Row("Page 2", "Page")), "dynamic parts"},
        {"a line break lost", Table("\"A\":" + Row("One.\\n\\nTwo?", "Un. Deux ?")), "dynamic parts"},
        {"line breaks doubled", Table("\"A\":" + Row("One.\\nTwo?", "Un.\\n\\nDeux ?")), "dynamic parts"},
        {"a placeholder lost", Table("\"A\":" + Row("Hi {0}", "Salut")), "dynamic parts"},
        {"a folder name translated", Table("\"A\":" + Row("In :\\n\\nPictures", "Dans :\\n\\nImages")), "dynamic parts"},
        {"one text translated two ways",
         Table("\"A\":" + Row("Delete", "Supprimer") + ",\"B\":" + Row("Delete", "Effacer")), "differ in translation"},
        {"a hashtag with a space",
         "{\"languages\":" + Row("E", "x") + ",\"hashtags\":" + Row("Pom wick", "x") +
             ",\"storeCountries\":" + Row("", "jp") + ",\"messages\":{}}",
         "not one word"},
        {"no language names", "{\"hashtags\":" + Row("P", "P") + ",\"storeCountries\":" + Row("", "jp") + ",\"messages\":{}}",
         "the language names has 0"},
        {"a country missing", "{\"languages\":" + Row("E", "x") + ",\"hashtags\":" + Row("P", "P") +
                                  ",\"storeCountries\":" + Row("", "") + ",\"messages\":{}}",
         "store countries lack language"},
    };
    for (const FaultCase& c : cases) {
        auto problems = Problems(c.json);
        bool found = false;
        // The words may stand in any entry, so further problems raised by the same table do not
        // fail the case.
        for (auto& p : problems) found = found || p.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": got " << (problems.empty() ? "no problem" : problems[0]);
    }
    // The counterpart to the faults: both texts hold 1, 8, a double line break and "Pictures", so
    // translating the words around them must raise nothing.
    EXPECT_TRUE(Problems(Table("\"A\":" + Row("Page 1 of 8\\n\\nPictures", "Seite 1 von 8\\n\\nPictures"))).empty());
}

TEST(MessageTableTest, NotATable) {
    for (const char* bad : {"", "[1,2]", "{\"messages\": 3}", "{\"messages\": {\"A\": \"text\"}}"})
        EXPECT_FALSE(MessageTable::Parse(bad)) << bad;
}

// Every text of the game set in its language: no character without a glyph. The longest
// message of each language is kept as a picture to look at: build/tests/message-languages/.
TEST(MessageTableTest, EveryTextHasGlyphsInItsLanguage) {
    MessageTable t = GameTable();
    pwtest::TempDir cache;
    // The cache directory is declared before the renderer and so outlives it.
    auto r = pw::TextRenderer::create({.cacheDir = cache.path()});
    ASSERT_TRUE(r) << r.error();
    std::filesystem::path shots = std::filesystem::current_path() / "message-languages";
    std::filesystem::create_directories(shots);
    for (int lang = 0; lang < 12; ++lang) {
        std::string longest;
        for (const std::string& id : t.Ids()) {
            std::string text = t.Get(id, lang);
            pw::TextStyle style;
            style.fontSize = 30;
            style.maxWidthPx = 540;
            style.language = lang;
            style.color = pw::Color{0.42f, 0.29f, 0.48f, 1};
            EXPECT_EQ((*r)->metrics(text, style).unknownGlyphs, 0) << id << " in language " << lang;
            // The length is in UTF-8 bytes, not characters; on a tie the earlier id stays.
            if (text.size() > longest.size()) longest = text;
        }
        // Each language name is set under every language, 144 pairs in all, so the Thai name needs
        // glyphs even when the text language is French.
        for (const std::string& name : t.LanguageNames()) {
            pw::TextStyle style;
            style.language = lang;
            EXPECT_EQ((*r)->metrics(name, style).unknownGlyphs, 0) << name;
        }
        pw::TextStyle style;
        style.fontSize = 30;
        style.maxWidthPx = 540;
        style.language = lang;
        style.color = pw::Color{0.42f, 0.29f, 0.48f, 1};
        (void)pw::savePngFile((*r)->render(longest, style), shots / (std::to_string(lang) + ".png"));
    }
}

} // namespace
