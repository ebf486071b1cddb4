// SPDX-License-Identifier: MIT
#include "platform/screen/resources.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/image/file_bytes.h"
#include "platform/image/picture_meta.h"
#include "platform/image/png_codec.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Fills all four channels with v, alpha included, so a single byte tells which page a sprite was
// cut from.
pw::Image filled(int w, int h, std::uint8_t v) {
    pw::Image img(w, h);
    std::fill(img.rgba.begin(), img.rgba.end(), v);
    return img;
}

// "Atlas/Set" on three pages: page 0 shared by screens A and B, page 1 A's, page 2 nobody's.
class AtlasPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_dir.path() / "Atlas");
        for (int p = 0; p < 3; ++p)
            ASSERT_TRUE(pw::savePngFile(filled(32, 16, std::uint8_t(10 + p)), m_dir.path() / "Atlas" / page(p)));
        // Each sprite row gives name, x, y, width, height and page number: "ofA" is the left half
        // of page 1. The sprites sit on three different pages, so whether a page is loaded shows
        // which sprite asked for it.
        pw::AtlasIndex index;
        index.pages = {page(0), page(1), page(2)};
        index.sprites = {{"shared", 0, 0, 16, 16, 0}, {"ofA", 0, 0, 16, 16, 1}, {"spare", 16, 0, 16, 16, 2}};
        index.screens = {{"A", {0, 1}}, {"B", {0}}};
        std::string json = pw::atlasIndexToJson(index);
        // The byte view borrows json's buffer, so json has to stay alive and unchanged until the
        // write returns.
        ASSERT_TRUE(pw::writeFileBytes(m_dir.path() / "Atlas/Set.atlas.json",
                                       {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()}));
    }
    // Names both the files on disk and the index's page entries; the two have to match for a page
    // to be found.
    static std::string page(int p) { return "Set-" + std::to_string(p) + ".png"; }

    pwtest::TempDir m_dir;
    std::string m_log;
    // The sink writes to m_log and the scope keeps the sink's address, so the order of these
    // members matters: destroyed in reverse, the scope goes first, then the sink, then the text.
    pw::LogSink m_sink = [this](pw::LogLevel, std::string_view m) { m_log += std::string(m) + "\n"; };
    pw::LogSinkScope m_logScope{&m_sink};
};

// Follows page 1 from unloaded to loaded and back. The references made inside the checks are
// temporaries, gone at the end of their statements, so a is the sprite's last user when it is
// reset. The atlas itself stays referenced throughout, so it is the page alone that goes.
TEST_F(AtlasPagesTest, ASpriteLoadsItsPageOnlyAndThePageGoesWithItsLastUser) {
    pw::Resources res(m_dir.path());
    pw::AtlasRef atlas = res.atlas("Atlas/Set");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->pageCount(), 3u);
    EXPECT_FALSE(atlas->pageLoaded(0)) << "an atlas loads no page until a sprite asks";
    pw::SpriteRef a = atlas->sprite("ofA");
    ASSERT_TRUE(a);
    // Page p was filled with 10 + p, so 11 means page 1.
    EXPECT_EQ(a->texture->image.rgba.front(), 11) << "the sprite is over its own page";
    EXPECT_TRUE(atlas->pageLoaded(1));
    EXPECT_FALSE(atlas->pageLoaded(0));
    EXPECT_EQ(atlas->sprite("ofA"), a) << "one sprite per name while it is used";
    EXPECT_EQ(res.picture("Atlas/Set:ofA"), a);
    EXPECT_EQ(atlas->sprite("missing"), nullptr);
    EXPECT_TRUE(res.pictureExists("Atlas/Set:spare"));
    a.reset();
    EXPECT_FALSE(atlas->pageLoaded(1)) << "a page nothing uses is freed";
    // The lookup of the missing sprite above has to stay silent too, or this fails.
    EXPECT_TRUE(m_log.empty()) << m_log;
}

TEST_F(AtlasPagesTest, AScreensPagesAreDecodedAheadAndHeldTogether) {
    pw::Resources res(m_dir.path());
    // The sprite lies on page 0 only, but naming the screen brings its whole page list, 0 and 1.
    res.prefetch("Atlas/Set:shared", "A");
    EXPECT_EQ(res.decodingCount(), 2u) << "A's two pages, not the spare one";
    res.prefetch("Atlas/Set", "A");
    EXPECT_EQ(res.decodingCount(), 2u) << "each page is decoded once";
    // Three names lead to the same atlas, yet the result has one entry per page, not one per name.
    auto held = res.holdScreenPages("A", {"Atlas/Set:shared", "Atlas/Set:ofA", "Atlas/Set"});
    EXPECT_EQ(held.size(), 2u);
    EXPECT_EQ(res.decodingCount(), 0u) << "the decoded pages are taken";
    pw::AtlasRef atlas = res.atlas("Atlas/Set");
    EXPECT_TRUE(atlas->pageLoaded(0) && atlas->pageLoaded(1) && !atlas->pageLoaded(2));
    EXPECT_TRUE(res.holdScreenPages("Unlisted", {"Atlas/Set"}).empty()) << "a screen the index does not list holds none";
    // Pages 0 and 1 are still held here, which leaves page 2 as the only one to decode.
    res.prefetch("Atlas/Set");
    EXPECT_EQ(res.decodingCount(), 1u) << "named without a screen, every page not yet loaded";
    held.clear();
    EXPECT_FALSE(atlas->pageLoaded(0));
}

// A layout's pictures list names atlas sprites one by one, with no screen: each brings its own
// page, not the whole atlas (which decoded pages nothing drew and held them until some screen took them).
TEST_F(AtlasPagesTest, ASpriteNamedWithoutAScreenDecodesItsOwnPageOnly) {
    pw::Resources res(m_dir.path());
    res.prefetch("Atlas/Set:ofA");
    EXPECT_EQ(res.decodingCount(), 1u);
    res.prefetch("Atlas/Set:ofA");
    // Neither the repeated name nor the unknown one may start a decode, so the count stays at 1.
    res.prefetch("Atlas/Set:missing");
    EXPECT_EQ(res.decodingCount(), 1u);
    pw::SpriteRef a = res.picture("Atlas/Set:ofA");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->texture->image.rgba.front(), 11);
    EXPECT_EQ(res.decodingCount(), 0u) << "the page decoded ahead is the one the sprite takes";
}

TEST_F(AtlasPagesTest, APageOutsideTheShownScreensListStillLoadsAndIsLogged) {
    pw::Resources res(m_dir.path());
    // B lists page 0 alone. "shared" is on it and loads quietly; "spare" is on page 2, so it loads
    // with a log line naming the page, the sprite and the shown screen.
    res.setShownScreen("B");
    auto held = res.holdScreenPages("B", {"Atlas/Set"});
    pw::SpriteRef shared = res.picture("Atlas/Set:shared");
    ASSERT_TRUE(shared);
    EXPECT_TRUE(m_log.empty()) << "B's own page: " << m_log;
    pw::SpriteRef spare = res.picture("Atlas/Set:spare");
    ASSERT_TRUE(spare) << "never blank";
    EXPECT_EQ(spare->texture->image.rgba.front(), 12);
    EXPECT_NE(m_log.find("Set-2.png loaded on demand for \"spare\" on B"), std::string::npos) << m_log;
}

// The inner block ends the Resources before a page has been asked for, so the atlas must load one
// without it. The files are still there because the fixture owns the folder.
TEST_F(AtlasPagesTest, AnAtlasOutlivingItsResourcesStillLoadsPages) {
    pw::AtlasRef atlas;
    {
        pw::Resources res(m_dir.path());
        atlas = res.atlas("Atlas/Set");
    }
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->sprite("spare"));
}

// In the game: the menu holds its pages of the UI atlas only, and the editor's replace them.
TEST(AtlasPagesGameTest, EachScreenHoldsItsOwnPagesOfTheInterfaceAtlas) {
    pwtest::TempDir data;
    auto game = pwtest::startGame(data.path());
    ASSERT_TRUE(game);
    ASSERT_TRUE(pwtest::runUntilScreen(*game, "02.Main", 10));
    pw::AtlasRef ui = game->resources().atlas("Atlas/UI");
    ASSERT_TRUE(ui);
    // The expected pages are read from the game's own index, so baking the atlas anew with other
    // page numbers does not break the test.
    auto index = pw::parseAtlasIndex(*game->resources().text("Atlas/UI.atlas"));
    ASSERT_TRUE(index) << index.error();
    ASSERT_GT(index->pages.size(), 1u) << "the interface atlas is baked in pages";
    // Gives the loaded pages in ascending order. They are compared as whole vectors, so the index
    // has to list a screen's pages in ascending order as well.
    auto loaded = [&] {
        std::vector<int> out;
        for (std::size_t p = 0; p < ui->pageCount(); ++p)
            if (ui->pageLoaded(p)) out.push_back(int(p));
        return out;
    };
    ASSERT_NE(index->screenPages("02.Main"), nullptr);
    EXPECT_EQ(loaded(), *index->screenPages("02.Main"));
    ASSERT_TRUE(pwtest::openScreen(*game, "05.Avatar"));
    pwtest::runSeconds(*game, 0.5f);
    EXPECT_EQ(loaded(), *index->screenPages("05.Avatar"));
}

} // namespace
