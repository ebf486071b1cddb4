// SPDX-License-Identifier: MIT
// The component table drives what a screen loads first and how a template takes its instance's
// parameters; both are read from layout data alone.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "platform/screen/layout_params.h"
#include "platform/screen/layout_parts.h"

namespace {

using pw::Json;

// Checks three views of the same component table: gathering the resources a layout needs, filling
// a template's "$name" places from parameters, and the table's own consistency. Gathering walks
// the node tree and asks a lookup function for each template named, so the tests can supply
// templates from a map with no files on disk. The last test ties each part's key kinds to the
// functions it must carry.
TEST(LayoutPartsTest, DependenciesComeFromTheValueKindsOfEveryComponentAndTemplate) {
    const std::map<std::string, Json> templates = {
        {"Prefab/Cell", Json::parse(R"({"name": "Cell", "picture": {"sprite": "Atlas/UI:Mark"}})")},
        {"Prefab/Box", Json::parse(R"({"picture": {"sprite": "UI/$look"}})")},
    };
    // Returns a pointer into the map, which stays valid because templates is const and outlives
    // the gathering. An unknown name such as "Prefab/Missing" gives null, and gathering has to
    // carry on past it.
    auto find = [&](std::string_view name) -> const Json* {
        auto it = templates.find(std::string(name));
        return it == templates.end() ? nullptr : &it->second;
    };
    const Json layout = Json::parse(R"({"name": "S",
        "controllers": [{"type": "M", "values": {"SA_UI": "Atlas/UI", "sTitle": "Atlas is a word"}}],
        "children": [
          {"name": "D", "dropdown": {"item": "Atlas/UI:Item", "caption": "Atlas/NotAPicture"}},
          {"name": "A", "animation": {"clip": "ImagesAni/B/B0051"}},
          {"name": "Sound", "audio": [{"clip": "Sounds/Click"}]},
          {"name": "L", "list": {"cell": "Prefab/Cell"}},
          {"prefab": "Prefab/Box", "params": {"look": "Background"}},
          {"prefab": "Prefab/Missing"}]})");
    pw::LayoutDependencies d;
    pw::gatherLayoutDependencies(layout, find, d);
    // Item comes from the dropdown, Mark from inside the list's cell template, and "UI/$look"
    // becomes "UI/Background" through the instance's params. The caption "Atlas/NotAPicture" stays
    // out although it looks like a path, because the key's kind decides, not the text.
    EXPECT_EQ(d.pictures, (std::vector<std::string>{"Atlas/UI:Item", "Atlas/UI:Mark", "UI/Background"}));
    // The controller value "Atlas/UI" counts as an atlas, while "Atlas is a word" does not.
    EXPECT_EQ(d.atlases, (std::vector<std::string>{"Atlas/UI"}));
    EXPECT_EQ(d.animations, (std::vector<std::string>{"ImagesAni/B/B0051"}));
}

TEST(LayoutPartsTest, TemplateParametersReplaceWholeValuesAndPartsOfTexts) {
    struct Case { const char* templ; const char* params; const char* made; std::vector<std::string> missing; };
    // A value that is only "$slot" takes the parameter with its type, so 2 stays a number, while
    // "Slot$slot" becomes the text "Slot2". A lone "$" names nothing and is kept. A name without a
    // parameter stays as written and is reported as missing.
    const Case cases[] = {
        {R"({"name": "Slot$slot", "button": {"arg": "$slot"}})", R"({"slot": 2})", R"({"name": "Slot2", "button": {"arg": 2}})", {}},
        {R"({"name": "$who-$who", "tag": "$"})", R"({"who": "Pet"})", R"({"name": "Pet-Pet", "tag": "$"})", {}},
        {R"({"children": [{"name": "A$i"}, {"active": "$on"}]})", R"({"i": 1, "on": false})",
         R"({"children": [{"name": "A1"}, {"active": false}]})", {}},
        {R"({"name": "Slot$slot", "arg": "$n"})", R"({})", R"({"name": "Slot$slot", "arg": "$n"})", {"slot", "n"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> missing;
        Json made = pw::withParams(Json::parse(c.templ), Json::parse(c.params), missing);
        EXPECT_EQ(made, Json::parse(c.made)) << c.templ;
        // Both lists are sorted because the order of reporting does not matter here; a name
        // reported twice would still fail.
        std::sort(missing.begin(), missing.end());
        std::vector<std::string> want = c.missing;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(missing, want) << c.templ;
    }
}

TEST(LayoutPartsTest, EveryComponentReadsItsEntriesAndOnlyChildKeysHaveAResolver) {
    for (const pw::LayoutPart& part : pw::layoutParts()) {
        EXPECT_NE(part.read, nullptr) << part.key;
        bool childKey = false, handlerKey = false;
        for (const pw::LayoutKey& k : part.keys) {
            childKey |= k.kind == pw::ValueKind::Child;
            handlerKey |= k.kind == pw::ValueKind::Handler;
        }
        // This holds both ways: a part with a Child key needs a resolver, and a resolver without
        // such a key is a failure too. The next check does the same for Handler keys and hookUp.
        EXPECT_EQ(childKey, part.resolve != nullptr) << part.key;
        EXPECT_EQ(handlerKey, part.hookUp != nullptr) << part.key;
        // Compares addresses, so the lookup must return the table's own entry; if two parts shared
        // a key, one of them would fail here.
        EXPECT_EQ(pw::findLayoutPart(part.key), &part);
    }
}

} // namespace
