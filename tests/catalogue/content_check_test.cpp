// SPDX-License-Identifier: MIT
#include "catalogue/content_check.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/screen/resources.h"
#include "tests/catalogue/overlay_res.h"

namespace {

// Runs the content checker over the built resource tree, over copies of it with one catalogue file
// damaged, and over small pictures made in memory. For a damaged copy, the original text is read
// from the built tree, edited by a single replacement and laid over the tree as a temporary
// overlay, and the checker's report must then contain the expected fault. The cases therefore
// depend on codes and counts that the built catalogues really hold.
std::string ReadRes(const std::string& rel) {
    std::ifstream in(pwtest::resourceRoot() / rel);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Changes the first occurrence only. A missing text fails the test, since the case would otherwise
// run on undamaged content; EXPECT is used because ASSERT cannot appear in a function that returns
// a value.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// The built content is what the game ships: every rule holds, one line per list.
TEST(ContentCheckTest, BuiltContentPasses) {
    pw::Resources res(pwtest::resourceRoot());
    ContentReport r = CheckContent(res);
    for (auto& f : r.faults) ADD_FAILURE() << f;
    // 24 avatar lists and 5 scene lists make 29 lines, avatars first, so X is at 23 and scene F is
    // last.
    ASSERT_EQ(r.lines.size(), 29u);
    EXPECT_EQ(r.lines.front().rfind("avatar A ", 0), 0u);
    EXPECT_EQ(r.lines[23].rfind("avatar X ", 0), 0u);
    EXPECT_EQ(r.lines.back().rfind("scene F ", 0), 0u);
}

// Each broken catalogue file is reported by a fault that names what is wrong.
TEST(ContentCheckTest, ReportsBrokenCatalogues) {
    std::string a = ReadRes("Data/AvatarA.json"), b = ReadRes("Data/SceneB.json"), w = ReadRes("Data/AvatarW.json");
    std::string l = ReadRes("Data/AvatarL.json"), f = ReadRes("Data/SceneF.json"), counts = ReadRes("Data/AvatarItemCount.json");
    ASSERT_FALSE(a.empty());
    struct Case { const char* name; std::string file, text, fault; };
    // Each case holds the complete new contents of one file and a fragment of the fault it must
    // cause. Raising the first count from 10 to 11 serves two cases, because it leaves both the
    // list and the button pictures one short: entry 10 and picture 010 are absent.
    std::vector<Case> cases = {
        {"grammar", "Data/AvatarA.json", Replace(a, "\"A001\"", "\"A01\""), "avatar A entry 1 (A01): not A + three digits"},
        {"wrong letter", "Data/AvatarA.json", Replace(a, "\"A001\"", "\"B001\""), "avatar A entry 1 (B001): not A"},
        {"missing drawing", "Data/AvatarA.json", Replace(a, "\"A001\"", "\"A901\""), "no picture Images/Avatar/A/A901"},
        {"repeated code", "Data/AvatarA.json", Replace(a, "\"A001\"", "\"A000\""), "repeats an earlier entry"},
        {"still code off its position", "Data/SceneB.json", Replace(b, "\"B0010\"", "\"B0020\""), "must be B0010"},
        {"missing animation", "Data/SceneB.json", Replace(b, "\"B0010\"", "\"B0011\""), "no animation ImagesAni/B/B0011"},
        {"palette entry", "Data/AvatarW.json", Replace(w, "\"#A8683F\"", "\"#A8683\""), "avatar W entry 0 (#A8683): not a colour"},
        {"pose mark", "Data/AvatarL.json", Replace(l, "\"L000H\"", "\"L000\""), "a pose needs the mark O or H"},
        {"background", "Data/SceneF.json", Replace(f, "\"#FFD6E8\"", "\"#FFD6EG\""), "scene F entry 1 (#FFD6EG): not a colour"},
        {"list too short", "Data/AvatarItemCount.json", Replace(counts, "[10,", "[11,"), "avatar A: 10 entries for 11 buttons"},
        {"missing button", "Data/AvatarItemCount.json", Replace(counts, "[10,", "[11,"), "no picture ClothesButtons/Avatar/A/010"},
        {"count list", "Data/AvatarItemCount.json", R"({"iItemCount": [1, 2]})", "2 counts, not 24"},
        {"not a list", "Data/SceneC.json", "{}", "Data/SceneC: no Llist"},
    };
    // Every case damages a catalogue, never a picture: the pictures are looked at once for all.
    PictureVerdicts pictures;
    // A case that replaced a picture could not join this table, because the verdicts are shared by
    // all the runs.
    for (const Case& c : cases) {
        cattest::OverlayRes overlay(std::map<std::string, std::string>{{c.file, c.text}});
        pw::Resources res(overlay.root());
        ContentReport r = CheckContent(res, &pictures);
        bool found = false;
        std::string all;
        // One edit may cause several faults, so a single match is enough; the full list is
        // gathered for the failure message.
        for (auto& fault : r.faults) { found = found || fault.find(c.fault) != std::string::npos; all += fault + "\n"; }
        EXPECT_TRUE(found) << c.name << ": wanted \"" << c.fault << "\", got:\n" << all;
    }
}

TEST(ContentCheckTest, BlankPictures) {
    auto tex = std::make_shared<pw::Texture>();
    tex->image = pw::Image(4, 4);
    pw::Sprite s{"x", tex, 0, 0, 4, 4};
    EXPECT_FALSE(CheckPictureHasInk(s).ok());   // fully transparent
    // Sets the alpha of the last pixel to 1 out of 255, the least that counts as ink. The sprite
    // shares the texture, so it sees the change.
    tex->image.pixel(3, 3)[3] = 1;
    EXPECT_TRUE(CheckPictureHasInk(s).ok());
    // Covers x and y from 0 to 2, so the pixel at 3, 3 is not part of it.
    pw::Sprite part{"x", tex, 0, 0, 3, 3};       // the ink lies outside this region
    EXPECT_FALSE(CheckPictureHasInk(part).ok());
    pw::Sprite empty{"x", tex, 0, 0, 0, 4};
    EXPECT_FALSE(CheckPictureHasInk(empty).ok());
    // Reaches from 2 to 6 on a picture 4 wide, so it fails even though the inked pixel lies inside
    // the overlap.
    pw::Sprite outside{"x", tex, 2, 2, 4, 4};
    EXPECT_FALSE(CheckPictureHasInk(outside).ok());
}

} // namespace
