// SPDX-License-Identifier: MIT
// Pictures of nodes a layout builds hidden wait for their first drawing: the screen loads without
// decoding them, and showing such a node draws it on that very frame.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/engine.h"
#include "platform/image/png_codec.h"
#include "platform/screen/resources.h"
#include "platform/screen/screen_manager.h"
#include "tests/support/game_fixture.h"

namespace {

pw::Image filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    pw::Image img(w, h);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r, img.rgba[i + 1] = g, img.rgba[i + 2] = b, img.rgba[i + 3] = 255;
    }
    return img;
}

class HiddenPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(res.path() / "Layouts");
        std::filesystem::create_directories(res.path() / "UI");
        ASSERT_TRUE(pw::savePngFile(filled(32, 32, 255, 255, 255), res.path() / "UI/White.png").ok());
        ASSERT_TRUE(pw::savePngFile(filled(30, 20, 200, 20, 20), res.path() / "UI/Red.png").ok());
        ASSERT_TRUE(pw::savePngFile(filled(30, 20, 20, 20, 200), res.path() / "UI/Blue.png").ok());
        // Red sits in a hidden group, Blue is hidden itself; neither has a size of its own.
        std::ofstream(res.path() / "Layouts" / "S.json") << R"({"root": {"name": "Root", "size": [720, 1280], "children": [
            {"name": "Back", "size": [720, 1280], "picture": {"sprite": "UI/White"}},
            {"name": "Group", "active": false, "children": [{"name": "Red", "picture": {"sprite": "UI/Red"}}]},
            {"name": "Blue", "active": false, "position": [200, 0], "picture": {"sprite": "UI/Blue"}}]}})";
        engine = pwtest::startOnResources(res.path(), data.path(), "S");
        ASSERT_TRUE(engine);
        engine->step();
    }
    pw::Node* node(const char* name) { return engine->screens().root()->find(name); }
    const pw::Texture& texture(const char* name) { return *node(name)->picture()->sprite->texture; }
    // The colour at the centre of a node, in frame pixels (720x1280 layout on a 720x1280 frame).
    std::array<std::uint8_t, 3> drawnAt(float x, float y) {
        pw::Image frame = engine->renderer().readPixels();
        const std::uint8_t* p = frame.pixel(int(360 + x), int(640 - y));
        return {p[0], p[1], p[2]};
    }
    pwtest::TempDir res, data;
    std::unique_ptr<pw::Engine> engine;
};

TEST_F(HiddenPictureTest, HiddenNodesPicturesWaitForTheFrameThatShowsThem) {
    ASSERT_NE(node("Red"), nullptr);
    ASSERT_NE(node("Blue"), nullptr);
    EXPECT_FALSE(texture("Back").image.empty()) << "a shown picture is decoded with its screen";
    for (const char* name : {"Red", "Blue"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(texture(name).image.empty()) << "not decoded while its node is hidden";
        // Its size is known from the file alone, so the layout measures it as before.
        EXPECT_EQ(node(name)->picture()->sprite->w, 30);
        EXPECT_EQ(node(name)->picture()->sprite->h, 20);
    }
    EXPECT_EQ(drawnAt(0, 0), (std::array<std::uint8_t, 3>{255, 255, 255}));

    struct Case { const char* show; const char* picture; float x; std::array<std::uint8_t, 3> colour; };
    for (const Case& c : {Case{"Group", "Red", 0, {200, 20, 20}}, Case{"Blue", "Blue", 200, {20, 20, 200}}}) {
        SCOPED_TRACE(c.show);
        node(c.show)->setActive(true);
        engine->step();
        EXPECT_EQ(drawnAt(c.x, 0), c.colour) << "drawn on the frame it is shown";
        EXPECT_FALSE(texture(c.picture).image.empty());
    }
}

TEST_F(HiddenPictureTest, AskingForAPictureLeftForItsDrawingDecodesIt) {
    pw::SpriteRef red = engine->screens().root()->find("Red")->picture()->sprite;
    ASSERT_TRUE(red->texture->image.empty());
    pw::SpriteRef again = engine->resources().picture("UI/Red");
    ASSERT_EQ(again, red) << "the same picture, not a second copy";
    EXPECT_EQ(again->texture->image.width, 30);
    EXPECT_EQ(again->texture->image.rgba[0], 200);
}

// A load behind a loading screen decodes the hidden pictures ahead on workers: the first drawing
// takes that decode (not the file again), and what is not drawn by the time the new screen's
// freed memory is given back is freed with it.
TEST_F(HiddenPictureTest, ALoadBehindALoadingScreenDecodesHiddenPicturesAheadAndFreesThoseNotDrawn) {
    auto op = engine->screens().loadAsync("S", false);
    for (int i = 0; i < 10 && op->progress() < 0.9f; ++i) engine->step();
    ASSERT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    for (int i = 0; i < 10 && !op->isDone(); ++i) engine->step();
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(engine->resources().decodesAheadCount(), 2u) << "Red and Blue, kept for their first drawing";
    EXPECT_TRUE(texture("Red").image.empty());
    node("Blue")->setActive(true);
    engine->step();
    EXPECT_EQ(drawnAt(200, 0), (std::array<std::uint8_t, 3>{20, 20, 200}));
    EXPECT_EQ(engine->resources().decodesAheadCount(), 1u) << "Blue's first drawing took the decode made ahead";
    for (int i = 0; i < 120; ++i) engine->step();   // two seconds: past the give-back
    EXPECT_EQ(engine->resources().decodesAheadCount(), 0u) << "Red's decode is freed";
    EXPECT_TRUE(texture("Red").image.empty());
    node("Group")->setActive(true);
    engine->step();
    EXPECT_EQ(drawnAt(0, 0), (std::array<std::uint8_t, 3>{200, 20, 20})) << "and decoded when first drawn after all";
}

// A picture kept from a hidden node has no pixels yet, so a later prefetch still decodes it ahead.
TEST(HiddenPictureAheadTest, APictureKeptWithoutPixelsIsStillDecodedAhead) {
    pwtest::TempDir dir;
    std::filesystem::create_directories(dir.path() / "UI");
    ASSERT_TRUE(pw::savePngFile(filled(8, 8, 1, 2, 3), dir.path() / "UI/Card.png").ok());
    pw::Resources res(dir.path());
    pw::SpriteRef card = res.pictureWhenDrawn("UI/Card");
    ASSERT_TRUE(card && card->texture->pending);
    res.prefetch("UI/Card");
    EXPECT_EQ(res.decodingCount(), 1u);
    EXPECT_EQ(res.pictureWhenDrawn("UI/Card"), card);
    EXPECT_EQ(res.decodesAheadCount(), 1u) << "kept for the picture's first drawing";
    ASSERT_TRUE(card->texture->decodeIfPending());
    EXPECT_EQ(card->texture->image.rgba[0], 1);
    EXPECT_EQ(res.decodesAheadCount(), 0u);
    res.prefetch("UI/Card");
    EXPECT_EQ(res.decodingCount(), 0u) << "decoded now: nothing to do";
}

} // namespace
