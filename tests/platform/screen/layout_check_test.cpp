// SPDX-License-Identifier: MIT
// Every layout and template of the game holds only keys and values the builder understands.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/screen/layout_check.h"

namespace {

// Runs pw::checkLayout over layout data in two ways: on the .json files below the source tree's
// layouts folder, where no fault may come back, and on small inline documents, where the fault
// text is compared word for word. File text goes through pw::parseJson, whose result can carry an
// error, while the inline cases use pw::Json::parse. The checker returns a list of texts, and an
// empty list means the layout is accepted.
TEST(LayoutCheckTest, EveryFileInLayoutsHasOnlyKnownKeysAndValues) {
    const std::filesystem::path dir = std::filesystem::path(POMWICK_SOURCE_DIR) / "layouts";
    int files = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        // Folders and other files are skipped before the count, so files holds only layouts that
        // were really tried.
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto j = pw::parseJson(text.str(), entry.path().string());
        // A file that does not parse ends the whole test, as there is no value to check. Faults
        // found below only add failures, so one run lists them for all files.
        ASSERT_TRUE(j.ok()) << j.error();
        for (const std::string& fault : pw::checkLayout(*j))
            ADD_FAILURE() << std::filesystem::relative(entry.path(), dir).string() << ": " << fault;
    }
    // With an empty folder the loop would pass without checking anything, so at least six files
    // must have been seen.
    EXPECT_GT(files, 5) << "no layouts found in " << dir;
}

TEST(LayoutCheckTest, MisspeltKeysAndValuesAreFaultsThatNameTheNode) {
    struct Case { const char* layout; const char* fault; };
    // A fault starts with the node's path, names joined by slashes as in "R/C", then the key path
    // with dots. List entries get no index: "controllers.valeus". Faults beside the root start
    // with "file".
    const Case cases[] = {
        {R"({"root": {"name": "R", "positon": [0, 0, 0]}})", "R: positon: unknown key"},
        {R"({"root": {"name": "R", "children": [{"name": "C", "picture": {"mode": "tilde"}}]}})",
         "R/C: picture.mode: \"tilde\" is not one of simple, tiled, filled"},
        {R"({"root": {"name": "R", "label": {"text": "x", "colour": "#fff"}}})", "R: label.colour: unknown key"},
        {R"({"root": {"name": "R", "showAnimation": [{"kind": "scale", "ease": "OutBak"}]}})",
         "R: showAnimation.ease: no easing named \"OutBak\""},
        {R"({"root": {"name": "R", "button": {"onClick": 3}}})", "R: button.onClick: is not a text"},
        {R"({"root": {"name": "R", "controllers": [{"type": "M", "valeus": {}}]}})", "R: controllers.valeus: unknown key"},
        {R"({"root": {"name": "R"}, "extra": 1})", "file: extra: unknown key (a layout is {\"root\": NODE, \"shownOnce\": BOOL})"},
        {R"({"root": {"name": "R"}, "shownOnce": 1})", "file: shownOnce: is not true or false"},
        {R"({"root": {"name": "R", "picture": {"tint": "#FFF4F8F"}}})", "R: picture.tint: \"#FFF4F8F\" is not a colour #RRGGBB or #RRGGBBAA"},
        {R"({"root": {"name": "R", "audio": {"clip": "Sounds/Click"}}})", "R: audio: is not a list"},
        {R"({"root": {"name": "R", "prefab": "Prefab/Slot", "params": 3}})", "R: params: is not an object"},
    };
    for (const Case& c : cases) {
        auto faults = pw::checkLayout(pw::Json::parse(c.layout));
        // One mistake must give exactly one fault, and the assertion also keeps faults[0] from
        // being read out of an empty list.
        ASSERT_EQ(faults.size(), 1u) << c.layout;
        EXPECT_EQ(faults[0], c.fault);
    }
    EXPECT_TRUE(pw::checkLayout(pw::Json::parse(R"({"root": {"name": "R", "active": false, "controllers": ["M",
        {"type": "N", "values": {"iFlag": 1}}], "picture": {"sprite": "UI/Background", "mode": "tiled"},
        "showAnimation": [{"kind": "alpha", "from": 0, "to": 1, "ease": "InBack", "clock": "real"}]}})")).empty());
    // A template leaves "$name" values to its instances; they are checked once built.
    EXPECT_TRUE(pw::checkLayout(pw::Json::parse(R"({"root": {"name": "Slot$slot", "active": "$shown",
        "button": {"onClick": "OnClickGo", "arg": "$slot"}}})")).empty());
}

} // namespace
