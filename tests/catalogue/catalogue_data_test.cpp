// SPDX-License-Identifier: MIT
#include "catalogue/catalogue_data.h"

#include <gtest/gtest.h>

#include "catalogue/resource_paths.h"
#include "platform/screen/resources.h"
#include "tests/catalogue/overlay_res.h"

namespace {

// Parses catalogue JSON from inline texts, loads whole sets of lists from a fixture tree, and
// checks the rules that turn buttons, codes and colour texts into entries, paths and colours. The
// parsers and loaders return a result that holds a value or an error text, so each test asserts
// ok() before it reads the value. Most tests walk a table of cases and stream the failing input
// into the message, which makes a new rule one more row. No fixture or state is shared, so the
// tests can run in any order.
TEST(CatalogueDataTest, ParsesAvatarAndSceneEntries) {
    // The second entry carries only sCode, the one field an avatar entry cannot do without; the
    // rejection cases below show that leaving it out is an error.
    auto a = ParseAvatarData(R"({"Llist": [{"iNumber": 4, "sCode": "Q001U", "iXPosition": -12, "iYPosition": 430},
                                           {"sCode": "Q002"}]})");
    ASSERT_TRUE(a.ok()) << a.error();
    ASSERT_EQ(a->Llist.size(), 2u);
    EXPECT_EQ(a->Llist[0].iNumber, 4);
    EXPECT_EQ(a->Llist[0].sCode, "Q001U");
    EXPECT_EQ(a->Llist[0].iXPosition, -12);
    EXPECT_EQ(a->Llist[0].iYPosition, 430);
    EXPECT_EQ(a->Llist[1].iXPosition, 0);   // absent fields are 0

    auto s = ParseSceneData(R"({"Llist": [{"iNumber": 0, "sCode": "D0000", "iWidth": 314, "iHeight": 250,
        "iWidthCollider": 258, "iHeightCollider": 184, "iOffsetX": 3, "iOffsetY": 14, "iXPosition": -58, "iYPosition": 53}]})");
    ASSERT_TRUE(s.ok()) << s.error();
    const auto& e = s->Llist[0];
    // The eight numbers all differ, so two fields swapped in the parser would fail here.
    EXPECT_EQ(std::tuple(e.iWidth, e.iHeight, e.iWidthCollider, e.iHeightCollider, e.iOffsetX, e.iOffsetY, e.iXPosition, e.iYPosition),
              std::tuple(314, 250, 258, 184, 3, 14, -58, 53));

    // A count of 0 is valid and keeps its place in the list; a negative one is refused in the next
    // test.
    auto c = ParseCategoryItemCount(R"({"iItemCount": [10, 0, 24]})");
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->iItemCount, (std::vector<int32_t>{10, 0, 24}));
}

TEST(CatalogueDataTest, RejectsMalformedAssetsWithTheirPath) {
    struct Case { const char* text; const char* why; };
    // Each reason is a fragment of the message. An array at the top level gives the same "no
    // Llist" as a misspelt key. 1.5 and 9999999999 fail differently: the first is no integer, the
    // second is one but exceeds the 32-bit maximum of 2147483647.
    for (Case c : {Case{"not json", "not valid JSON"}, Case{R"({"list": []})", "no Llist"}, Case{"[]", "no Llist"},
                   Case{R"({"Llist": [{"iNumber": 1}]})", "no sCode"}, Case{R"({"Llist": [{"sCode": 5}]})", "no sCode"},
                   Case{R"({"Llist": [{"sCode": "A000", "iXPosition": "3"}]})", "iXPosition is not an integer"},
                   Case{R"({"Llist": [{"sCode": "A000", "iYPosition": 1.5}]})", "iYPosition is not an integer"},
                   Case{R"({"Llist": [{"sCode": "A000", "iXPosition": 9999999999}]})", "out of range"},
                   Case{R"({"Llist": [7]})", "not an object"}}) {
        // The second argument is only a label for the error text; nothing is read from that path
        // here.
        auto r = ParseAvatarData(c.text, "Data/AvatarA");
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error().find("Data/AvatarA"), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.why), std::string::npos) << c.text << " -> " << r.error();
    }
    for (const char* t : {R"({"iItemCount": 3})", R"({"iItemCount": [1, -2]})", R"({"iItemCount": ["3"]})", "{}"})
        EXPECT_FALSE(ParseCategoryItemCount(t).ok()) << t;
}

TEST(CatalogueDataTest, StickersOfThePlayersLanguageComeFirstInListOrder) {
    // Each position is a sticker and its value the sticker's language: 0 holds stickers 0, 1 and
    // 5, language 1 holds 2 and 4, language 2 holds 3.
    auto t = ParseStickerLanguages(R"({"iLanguage": [0, 0, 1, 2, 1, 0]})");
    ASSERT_TRUE(t.ok());
    struct Case { int count, language; std::vector<int> order; };
    // Matching stickers move to the front and both groups keep their list order: language 1 gives
    // 2, 4 and then 0, 1, 3, 5. Language 7 matches none, so the order stays as it was. With a
    // count of 3 only the values 0, 0, 1 are used, which gives 2, 0, 1.
    for (const Case& c : {Case{6, 0, {0, 1, 5, 2, 3, 4}}, Case{6, 1, {2, 4, 0, 1, 3, 5}}, Case{6, 2, {3, 0, 1, 2, 4, 5}},
                          Case{6, 7, {0, 1, 2, 3, 4, 5}},
                          // Entries past the table count as English; a count below it uses its start.
                          Case{8, 0, {0, 1, 5, 6, 7, 2, 3, 4}}, Case{3, 1, {2, 0, 1}}})
        EXPECT_EQ(ButtonOrderForLanguage(*t, c.count, c.language), c.order) << c.count << " " << c.language;
    // The table itself is checked strictly: 12 and -1 make the whole parse fail, while an
    // unmatched player language above is no error.
    for (const char* bad : {R"({"iLanguage": [0, 12]})", R"({"iLanguage": [-1]})", R"({"iLanguage": "0"})", "{}"})
        EXPECT_FALSE(ParseStickerLanguages(bad, "Data/SceneFontLanguage").ok()) << bad;
}

TEST(CatalogueDataTest, EntryByCodeIsTheFirstExactMatch) {
    // The leading numbers equal the positions, so the expected results read directly as indexes.
    // J004 occurs twice, at 3 and 4, and 3 has to win.
    AvatarData list{{{0, "J003", 0, 0}, {1, "J003x", 0, 0}, {2, "j004", 0, 0}, {3, "J004", 5, 6}, {4, "J004", 7, 8}}};
    struct Case { const char* code; int found; int avatar; };
    // On a miss FindEntryByCode gives -1 but AvatarEntryByCode falls back to 0, so a caller of the
    // latter cannot tell a miss from a hit on the first entry. Neither a prefix (J00) nor a longer
    // code (J0033) matches, and case counts.
    for (Case c : {Case{"J003", 0, 0}, Case{"J004", 3, 3}, Case{"j004", 2, 2}, Case{"J00", -1, 0}, Case{"J003x", 1, 1},
                   Case{"J0033", -1, 0}, Case{"", -1, 0}, Case{"K003", -1, 0}}) {
        EXPECT_EQ(FindEntryByCode(list.Llist, c.code), c.found) << c.code;
        EXPECT_EQ(AvatarEntryByCode(list, c.code), c.avatar) << c.code;
    }
}

TEST(CatalogueDataTest, LoadsBothSidesByResourcePath) {
    // A small fixture catalogue over the built tree: every list replaced.
    std::map<std::string, std::string> files;
    // One list for each of the 24 letters, with the letter's offset from A as its x position, so a
    // list loaded into the wrong slot shows up: W must be at 22 with x 22.
    for (char l = 'A'; l <= 'X'; ++l)
        files[std::string("Data/Avatar") + l + ".json"] =
            std::string(R"({"Llist": [{"iNumber": 0, "sCode": ")") + l + R"(000", "iXPosition": )" + std::to_string(l - 'A') + "}]}";
    // Scene lists start at B, so slot 0 is B and slot 4 is F.
    for (char l = 'B'; l <= 'F'; ++l)
        files[std::string("Data/Scene") + l + ".json"] = std::string(R"({"Llist": [{"sCode": ")") + l + R"(0000", "iWidth": 7}]})";
    // Declared before the resources that read from its directory, so it outlives them.
    cattest::OverlayRes overlay(files);
    pw::Resources res(overlay.root());
    auto avatar = LoadAvatarLists(res);
    ASSERT_TRUE(avatar.ok()) << avatar.error();
    ASSERT_EQ(avatar->size(), 24u);
    EXPECT_EQ((*avatar)[22].Llist[0].sCode, "W000");
    EXPECT_EQ((*avatar)[22].Llist[0].iXPosition, 22);
    auto scene = LoadSceneLists(res);
    ASSERT_TRUE(scene.ok()) << scene.error();
    ASSERT_EQ(scene->size(), 5u);
    EXPECT_EQ((*scene)[0].Llist[0].sCode, "B0000");
    EXPECT_EQ((*scene)[4].Llist[0].sCode, "F0000");

    // A list that does not exist is an error naming its path, not an empty list.
    auto missing = LoadAvatarData(res, "Data/AvatarZ");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("Data/AvatarZ"), std::string::npos);
}

TEST(CatalogueRulesTest, EntriesOfButton) {
    struct Case { char letter; bool avatar; int button; int first, second; };
    // Avatar W and scene D hold two entries per button, 2n and 2n + 1: button 3 gives 6 and 7,
    // button 4 gives 8 and 9. Elsewhere the entry index is the button index and second is -1.
    // Letter and side both matter, as scene W and avatar D show.
    for (Case c : {Case{'W', true, 3, 6, 7}, Case{'D', false, 4, 8, 9}, Case{'W', true, 0, 0, 1},
                   Case{'D', true, 4, 4, -1},   // the avatar Face list is one entry per button
                   Case{'V', true, 5, 5, -1}, Case{'X', true, 2, 2, -1}, Case{'B', false, 7, 7, -1},
                   Case{'F', false, 0, 0, -1}, Case{'W', false, 2, 2, -1}}) {
        ButtonEntries e = EntriesOfButton(c.letter, c.avatar, c.button);
        EXPECT_EQ(e.first, c.first) << c.letter << c.button;
        EXPECT_EQ(e.second, c.second) << c.letter << c.button;
    }
}

TEST(CatalogueRulesTest, KindOfSceneEntry) {
    struct Case { const char* code; SceneEntryKind kind; };
    // A leading # is enough for Color, even where the rest is no valid colour. Otherwise the fifth
    // character decides: 0 means Still, so E0010x is still despite its suffix, while E001 has no
    // fifth character and counts as Animated.
    for (Case c : {Case{"#FFFFFF", SceneEntryKind::Color}, Case{"#", SceneEntryKind::Color}, Case{"#12", SceneEntryKind::Color},
                   Case{"F0070", SceneEntryKind::Still}, Case{"F0071", SceneEntryKind::Animated},
                   Case{"B0000", SceneEntryKind::Still}, Case{"C001a", SceneEntryKind::Animated},
                   Case{"E0010x", SceneEntryKind::Still}, Case{"E001", SceneEntryKind::Animated}, Case{"", SceneEntryKind::Animated}})
        EXPECT_EQ(KindOfSceneEntry(c.code), c.kind) << c.code;
}

TEST(CatalogueRulesTest, ResourcePaths) {
    struct Case { std::string got, want; };
    // Button numbers are padded to three digits. A companion path keeps the first four characters
    // of the code and puts the mark in place of what follows, so L002H with C becomes L002C. The
    // atlas name for button 7 is E, 007 and a closing 0. CodePrefix has to accept a code shorter
    // than four characters.
    for (const Case& c : {
             Case{AvatarButtonPath('N', 12), "ClothesButtons/Avatar/N/012"},
             Case{SceneButtonPath('F', 0), "ClothesButtons/Scene/F/000"},
             Case{SceneButtonPath('B', 123), "ClothesButtons/Scene/B/123"},
             Case{AvatarItemPath('Q', "Q010U"), "Images/Avatar/Q/Q010U"},
             Case{AvatarCompanionPath('B', "B007", 'L'), "Images/Avatar/B/B007L"},
             Case{AvatarCompanionPath('F', "F003x", 'W'), "Images/Avatar/F/F003W"},
             Case{AvatarCompanionPath('G', "G012", 'A'), "Images/Avatar/G/G012A"},
             Case{AvatarCompanionPath('L', "L002H", 'C'), "Images/Avatar/L/L002C"},
             Case{BodyPath(false), "Images/Avatar/Body1"},
             Case{BodyPath(true), "Images/Avatar/Body2"},
             Case{ItemAtlasPath('E') + ":" + AtlasSpriteName('E', 7), "Atlas/E:E0070"},
             Case{SceneStillPath('F', "F0070"), "Images/Scene/F/F0070"},
             Case{SceneStillPath('D', "D0020"), "Images/Scene/D/D0020"},
             Case{SceneAnimationPath('F', "F0071"), "ImagesAni/F/F0071"},
             Case{std::string(PictureName("Images/Avatar/L/L002H")), "L002H"},
             Case{std::string(PictureName("Body1")), "Body1"},
             Case{std::string(CodePrefix("K0")), "K0"},
             Case{AvatarDataPath('X'), "Data/AvatarX"},
             Case{SceneDataPath('B'), "Data/SceneB"},
         })
        EXPECT_EQ(c.got, c.want);
}

TEST(CatalogueRulesTest, PantsListAndHatOrder) {
    EXPECT_EQ(PantsList("J003"), 'J');
    for (const char* k : {"K003", "j003", "X001", ""}) EXPECT_EQ(PantsList(k), 'K') << k;
    // The fifth character must be a capital U for 37: Q010UU still qualifies, while Q010, Q010u
    // and Q010X give 2.
    EXPECT_EQ(HatOrder("Q010U"), 37);
    for (const char* h : {"Q010", "Q010u", "Q010X", "Q010UU"}) EXPECT_EQ(HatOrder(h), h == std::string("Q010UU") ? 37 : 2) << h;
}

TEST(CatalogueRulesTest, HtmlColours) {
    struct Case { const char* text; pw::Color want; };
    const pw::Color white = pw::Color::white();
    // Six digits give an opaque colour and eight add alpha, each pair divided by 255: 80 is 128,
    // so alpha is about 0.502. Digits may be in either case, but the three-digit short form and a
    // trailing space are refused.
    for (Case c : {Case{"#FF0000", {1, 0, 0, 1}}, Case{"#00ff0080", {0, 1, 0, 128 / 255.f}}, Case{"#000000", {0, 0, 0, 1}},
                   Case{"#FFFFFF00", {1, 1, 1, 0}},
                   // Not colours: opaque white, never a crash.
                   Case{"", white}, Case{"#", white}, Case{"#12345", white}, Case{"#1234567", white}, Case{"#GG0000", white},
                   Case{"FF0000", white}, Case{"#FF0000 ", white}, Case{"red", white}, Case{"#FFF", white}}) {
        pw::Color got = HtmlColorOr(c.text);
        EXPECT_NEAR(got.r, c.want.r, 1e-6) << c.text;
        EXPECT_NEAR(got.g, c.want.g, 1e-6) << c.text;
        EXPECT_NEAR(got.b, c.want.b, 1e-6) << c.text;
        EXPECT_NEAR(got.a, c.want.a, 1e-6) << c.text;
    }
    // The optional second argument replaces white as the result for text that is no colour.
    EXPECT_EQ(HtmlColorOr("nope", {0, 0, 0, 0}), pw::Color::clear());
}

} // namespace
