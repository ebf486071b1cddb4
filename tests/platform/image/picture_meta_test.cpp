// SPDX-License-Identifier: MIT
#include "platform/image/picture_meta.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Checks two JSON formats about pictures: an atlas index, which places named sprites on one or
// more page images, and a density table, which maps path prefixes to pixels per unit. Valid values
// are built in memory, written, parsed back and then queried by name or path. Hand-written JSON
// covers key order, overlapping prefixes and the malformed values that parsing must refuse.
TEST(PictureMetaTest, AtlasIndexRoundTripsAndFindsSprites) {
    AtlasIndex index;
    index.pages = {"UI.png"};
    index.pixelsPerUnit = 1.5f;
    // A row is name, x, y, w, h; the page that may follow is left at its default.
    index.sprites = {{"000", 2, 2, 150, 75}, {"001", 2, 81, 50, 32}, {"143", 160, 2, 8, 9}};
    auto back = parseAtlasIndex(atlasIndexToJson(index));
    ASSERT_TRUE(back) << back.error();
    // The one-page form is parsed back into a page list with one entry, so callers read pages the
    // same way in both forms.
    EXPECT_EQ(back->pages, std::vector<std::string>{"UI.png"});
    EXPECT_EQ(atlasIndexToJson(index).find("\"pages\""), std::string::npos) << "one page keeps the one-page form";
    EXPECT_FLOAT_EQ(back->pixelsPerUnit, 1.5f);
    ASSERT_EQ(back->sprites.size(), 3u);
    const AtlasSprite* s = back->find("001");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ((std::vector<int>{s->x, s->y, s->w, s->h}), (std::vector<int>{2, 81, 50, 32}));
    EXPECT_NE(back->find("143"), nullptr);
    // "00" is the beginning of two stored names, so this fails if the lookup accepts a partial
    // match.
    EXPECT_EQ(back->find("00"), nullptr);
    EXPECT_EQ(back->find("999"), nullptr);
}

TEST(PictureMetaTest, AtlasIndexFromHandWrittenJsonIsSortedByName) {
    // The text lists b before a, so the order checked below cannot simply be the order of the
    // input.
    auto index = parseAtlasIndex(R"({"image":"I.png","pixelsPerUnit":150,
        "sprites":{"b":{"x":0,"y":0,"w":1,"h":1},"a":{"x":5,"y":6,"w":7,"h":8}}})");
    ASSERT_TRUE(index) << index.error();
    ASSERT_EQ(index->sprites.size(), 2u);
    EXPECT_EQ(index->sprites[0].name, "a");
    EXPECT_EQ(index->find("a")->h, 8);
}

TEST(PictureMetaTest, PagedAtlasIndexRoundTripsWithItsScreens) {
    AtlasIndex index;
    index.pages = {"UI-0.png", "UI-1.png", "UI-2.png"};
    index.pixelsPerUnit = 1.5f;
    // The last number is an index into pages, so "Close" lies on UI-0.png. "066" and "Close" share
    // the position (2, 2) without clashing, because coordinates count within a page.
    index.sprites = {{"066", 2, 2, 168, 168, 1}, {"Close", 2, 2, 126, 126, 0}, {"Toggle_On", 2, 2, 9, 9, 2}};
    // Each screen carries a list of page indexes, which must refer to entries of pages just as a
    // sprite's page does.
    index.screens = {{"02.Main", {0}}, {"04.Scene", {0, 1}}};
    auto back = parseAtlasIndex(atlasIndexToJson(index));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->pages, index.pages);
    EXPECT_EQ(back->find("066")->page, 1);
    EXPECT_EQ(back->find("Toggle_On")->page, 2);
    // A null result means an unlisted screen, so the pointer is checked before it is dereferenced.
    ASSERT_NE(back->screenPages("04.Scene"), nullptr);
    EXPECT_EQ(*back->screenPages("04.Scene"), (std::vector<int>{0, 1}));
    EXPECT_EQ(*back->screenPages("02.Main"), std::vector<int>{0});
    EXPECT_EQ(back->screenPages("05.Avatar"), nullptr) << "a screen the index does not list";
}

TEST(PictureMetaTest, BrokenAtlasIndexesAreRejected) {
    // After the first three, which are not JSON objects, each text is well-formed but breaks one
    // rule. Page names must be present and not empty, pixelsPerUnit must be a number above zero,
    // and sprite rectangles need whole numbers with no negative origin or zero width. With one
    // page the only valid index is 0, so a sprite on page 1 or -1 and a screen listing page 1 are
    // refused.
    const char* cases[] = {
        "",
        "not json",
        "[1,2]",
        R"({"pixelsPerUnit":1,"sprites":{}})",
        R"({"image":"","pixelsPerUnit":1,"sprites":{}})",
        R"({"image":"a.png","sprites":{}})",
        R"({"image":"a.png","pixelsPerUnit":0,"sprites":{}})",
        R"({"image":"a.png","pixelsPerUnit":"2","sprites":{}})",
        R"({"image":"a.png","pixelsPerUnit":1})",
        R"({"image":"a.png","pixelsPerUnit":1,"sprites":{"a":{"x":-1,"y":0,"w":1,"h":1}}})",
        R"({"image":"a.png","pixelsPerUnit":1,"sprites":{"a":{"x":0,"y":0,"w":0,"h":1}}})",
        R"({"image":"a.png","pixelsPerUnit":1,"sprites":{"a":{"x":0.5,"y":0,"w":1,"h":1}}})",
        R"({"image":"a.png","pixelsPerUnit":1,"sprites":{"a":{"x":0,"y":0,"w":1}}})",
        R"({"image":"a.png","pixelsPerUnit":1,"sprites":{"a":[0,0,1,1]}})",
        R"({"pages":[],"pixelsPerUnit":1,"sprites":{}})",
        R"({"pages":["a.png",""],"pixelsPerUnit":1,"sprites":{}})",
        R"({"pages":"a.png","pixelsPerUnit":1,"sprites":{}})",
        R"({"pages":["a.png"],"pixelsPerUnit":1,"sprites":{"a":{"page":1,"x":0,"y":0,"w":1,"h":1}}})",
        R"({"pages":["a.png"],"pixelsPerUnit":1,"sprites":{"a":{"page":-1,"x":0,"y":0,"w":1,"h":1}}})",
        R"({"pages":["a.png"],"pixelsPerUnit":1,"sprites":{},"screens":{"S":[1]}})",
        R"({"pages":["a.png"],"pixelsPerUnit":1,"sprites":{},"screens":{"S":0}})",
        R"({"pages":["a.png"],"pixelsPerUnit":1,"sprites":{},"screens":[]})",
    };
    for (const char* json : cases) EXPECT_FALSE(parseAtlasIndex(json)) << json;
}

TEST(PictureMetaTest, LongestMatchingPrefixGivesThePixelsPerUnit) {
    // The prefixes are nested, so one path can match several of them and the result depends on
    // which match wins.
    auto table = parsePictureDensity(
        R"({"density":1.5,"pixelsPerUnit":{"":1.5,"Images/":3,"Images/Avatar/":150,"Images/Avatar/Big/":300}})");
    ASSERT_TRUE(table) << table.error();
    struct Case {
        const char* path;
        float ppu;
    } cases[] = {
        {"UI/Background", 1.5f},          {"Images/Scene/B001", 3},
        {"Images/Avatar/A001", 150},      {"Images/Avatar/Big/X", 300},
        {"Images/AvatarX/A001", 3},       {"Images", 1.5f},
    };
    // "Images/Avatar/Big/X" matches all four prefixes and takes 300 from the longest. The closing
    // slash matters: "Images/AvatarX/A001" misses "Images/Avatar/" and gets 3, while plain
    // "Images" misses "Images/" and falls to the empty prefix with 1.5.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(table->pixelsPerUnitFor(c.path), c.ppu) << c.path;

    // Without an empty prefix in the table, a path that matches nothing falls back to the density
    // itself.
    PictureDensity noDefault;
    noDefault.density = 2;
    noDefault.pixelsPerUnit = {{"A/", 10}};
    EXPECT_FLOAT_EQ(noDefault.pixelsPerUnitFor("B/x"), 2);
}

TEST(PictureMetaTest, DensityTableRoundTripsAndRejectsBadValues) {
    PictureDensity table;
    // 1.1 has no exact binary form, so widening the float to double before writing would bring out
    // its extra digits.
    table.density = 1.1f;
    table.pixelsPerUnit = {{"", 1.1f}, {"Images/Avatar/", 110}};
    std::string json = pictureDensityToJson(table);
    EXPECT_NE(json.find("1.1,"), std::string::npos) << json;   // written as typed, not 1.100000023841858
    auto back = parsePictureDensity(json);
    ASSERT_TRUE(back) << back.error();
    EXPECT_FLOAT_EQ(back->density, 1.1f);
    EXPECT_FLOAT_EQ(back->pixelsPerUnitFor("Images/Avatar/A"), 110);

    // In order: density missing, density zero, a table that is not an object, a negative entry,
    // and text that is not JSON.
    const char* bad[] = {"{}", R"({"density":0})", R"({"density":1,"pixelsPerUnit":[]})",
                         R"({"density":1,"pixelsPerUnit":{"A/":-1}})", "nonsense"};
    for (const char* b : bad) EXPECT_FALSE(parsePictureDensity(b)) << b;
}

} // namespace
} // namespace pw
