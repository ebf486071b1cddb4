// SPDX-License-Identifier: MIT
// Every message, in all twelve languages and at both window scales, set in the text box the
// game shows it in (read from the layouts, as the renderer sets it: shrunk to fit before
// anything is cut): no text leaves its box. Also a speech bubble's text fills its bubble,
// growing or shrinking, and keeps every line.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/json/json.h"
#include "tests/core/message_text_fixture.h"

namespace {

struct Box {
    const char* layout;     // under Layouts/
    const char* node;       // the first label node of that name
    const char* messages;   // the message ids shown in it
};

const Box kBoxes[] = {
    {"Prefab/SceneTutorial.json", "Txt_Title", "^STutorial\\d+Title$"},
    {"Prefab/SceneTutorial.json", "Txt_Tutorial1", "^STutorial\\d+Text1$"},
    {"Prefab/SceneTutorial.json", "Txt_Tutorial2", "^STutorial\\d+Text2"},
    {"Prefab/AvatarTutorial.json", "Txt_Title", "^ATutorial\\d+Title$"},
    {"Prefab/AvatarTutorial.json", "Txt_Tutorial1", "^ATutorial\\d+Text1$"},
    {"Prefab/AvatarTutorial.json", "Txt_Tutorial2", "^ATutorial\\d+Text2"},
    {"Prefab/SceneInfo.json", "Txt_Info", "^(SInfo|Info(?!QuitGame|Store))"},
    {"Prefab/AvatarInfo.json", "Txt_Info", "^(AInfo|Info(?!QuitGame|Store))"},
    {"Prefab/QuitQuestion.json", "Txt_Info", "^InfoQuitGame$"},
    {"Prefab/StoreNotice.json", "Txt_Info", "^InfoStore"},
    {"04.Scene.json", "Txt_Init", "^Menu"},
    {"05.Avatar.json", "Txt_Init", "^Menu"},
    {"Prefab/MoreApps.json", "Txt_Title1", "^OtherGame\\d$"},
    {"Prefab/MoreApps.json", "Txt_Button1", "^PlayNow$"},
    {"02.Main.json", "Txt_ReviewText", "^ReviewText$"},
    {"02.Main.json", "Txt_Privacy", "^PrivacyPolicy$"},
    {"Prefab/FullScreenView.json", "Txt_Recording", "^GifWaiting$"},
};
// A 1280 x 720 landscape window shows the portrait screen at 0.5625 pixels per unit.
constexpr float kScales[] = {1.0f, 0.5625f};

const pw::Json* FindNode(const pw::Json& n, std::string_view name) {
    if (n.value("name", std::string()) == name) return &n;
    if (auto c = n.find("children"); c != n.end())
        for (const pw::Json& child : *c)
            if (const pw::Json* found = FindNode(child, name)) return found;
    return nullptr;
}

/// The style the renderer gives a label node's text at a scale (platform/render/textures.cpp).
std::optional<pw::TextStyle> StyleOf(const pw::Json& node, float scale, int lang) {
    auto label = node.find("label");
    auto size = node.find("size");
    if (label == node.end() || size == node.end() || size->size() < 2) return std::nullopt;
    pw::TextStyle st;
    st.fontSize = label->value("size", 32.0f);
    st.pixelScale = scale;
    st.bold = label->value("bold", false);
    const bool wrap = label->value("wrap", true);
    const float w = (*size)[0].get<float>(), h = (*size)[1].get<float>();
    st.maxWidthPx = wrap && w > 0 ? int(w * scale) : 0;
    st.maxHeightPx = h > 0 ? int(h * scale) : 0;
    st.fitWidthPx = !wrap && w > 0 ? int(w * scale) : 0;
    st.minFontScale = label->value("shrinkTo", 0.5f);
    st.maxFontScale = label->value("growTo", 1.0f);
    st.align = pw::TextAlign::Centre;
    st.verticalAlign = pw::TextVAlign::Middle;
    st.language = lang;
    return st;
}

class MessageFitTest : public pwtest::MessageTextTest {
protected:
    pw::Json Layout(const char* file) {
        std::ifstream in(pwtest::resourceRoot() / "Layouts" / file);
        std::stringstream s;
        s << in.rdbuf();
        auto j = pw::parseJson(s.str(), file);
        EXPECT_TRUE(j) << file;
        return j ? std::move(*j) : pw::Json{};
    }

    /// Empty when the set text lies wholly inside its box; else what sticks out.
    std::string Overflow(const std::string& text, const pw::TextStyle& st) {
        pw::TextMetrics m = renderer->metrics(text, st);
        if (m.inkWidth == 0 || m.inkHeight == 0) return {};
        const int w = st.maxWidthPx > 0 ? st.maxWidthPx : st.fitWidthPx > 0 ? st.fitWidthPx : m.width;
        const int h = st.maxHeightPx > 0 ? st.maxHeightPx : m.height;
        std::string out;
        if (m.inkX < 0 || m.inkX + m.inkWidth > w + 1) out += " wider than its box (" + std::to_string(m.inkWidth) + " > " + std::to_string(w) + ")";
        if (m.inkY < 0 || m.inkY + m.inkHeight > h + 1)
            out += " taller than its box (" + std::to_string(m.inkHeight) + " > " + std::to_string(h) + ")";
        return out;
    }

};

TEST_F(MessageFitTest, EveryMessageFitsItsBoxInEveryLanguageAtBothScales) {
    for (const Box& box : kBoxes) {
        pw::Json layout = Layout(box.layout);
        const pw::Json* node = FindNode(layout["root"], box.node);
        ASSERT_TRUE(node) << box.node << " in " << box.layout;
        const std::regex ids(box.messages);
        int checked = 0;
        for (const std::string& id : table->Ids()) {
            if (!std::regex_search(id, ids)) continue;
            ++checked;
            for (float scale : kScales)
                for (int lang = 0; lang < 12; ++lang) {
                    std::optional<pw::TextStyle> st = StyleOf(*node, scale, lang);
                    ASSERT_TRUE(st) << box.node << " in " << box.layout << " has no sized label";
                    std::string over = Overflow(table->Get(id, lang), *st);
                    EXPECT_TRUE(over.empty()) << id << " in language " << lang << " at scale " << scale << " in "
                                              << box.node << " of " << box.layout << ":" << over;
                }
        }
        EXPECT_GT(checked, 0) << box.messages << " names no message";
    }
}

// A typed bubble text at the limit (40 characters) of four lines of Japanese with emoji at both
// ends keeps all of it in the bubble's text area; a short one grows to fill the bubble.
TEST_F(MessageFitTest, ABubblesTextShrinksOrGrowsToFillItsBubbleAndKeepsEveryLine) {
    pw::Json prefab = Layout("Prefab/Image_SpeechBubble.json");
    const pw::Json* text = FindNode(prefab["root"], "Text");
    ASSERT_TRUE(text);
    pw::Json sized = *text;
    // The smallest bubble's text area, 12 units in from its edges (the editor sizes it so).
    sized["size"] = {166 - 12, 88 - 12};
    const std::string full = "🐱きょうはみんなでこうえんにいってブランコとすべりだいであそんだよ🌈";
    const std::string shortText = "Hi!";
    for (float scale : kScales) {
        std::optional<pw::TextStyle> st = StyleOf(sized, scale, 1);
        ASSERT_TRUE(st);
        EXPECT_EQ(Overflow(full, *st), "") << "at scale " << scale;
        pw::TextMetrics m = renderer->metrics(full, *st);
        EXPECT_GE(m.lineStarts.size(), 2u);
        pw::TextStyle natural = *st;
        natural.minFontScale = natural.maxFontScale = 1;
        EXPECT_GT(renderer->metrics(shortText, *st).inkHeight, renderer->metrics(shortText, natural).inkHeight * 5 / 4)
            << "a short text grows, at scale " << scale;
        EXPECT_EQ(Overflow(shortText, *st), "");
    }
}

} // namespace
