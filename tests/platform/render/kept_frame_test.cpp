// SPDX-License-Identifier: MIT
// A frame drawn from the kept last frame, only where something changed, has the same pixels as
// the same frame drawn whole by a fresh renderer; so has a picture rendered off screen (in bands
// of rows or by the renderer itself) of the same view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/render/renderer.h"

namespace {

// Draws a scene of 60 overlapping stickers through renderers without a window and compares pixels
// byte by byte. Texture and Sprite make the pictures, Scene places them in a node tree, and
// DrawnWhole gives the reference image from a new renderer. The tests hold this against a renderer
// that keeps its last frame, against the frame left after presenting, and against renderToImage.
// The scene changes add up within a test, so each comparison uses the tree as it stands at that
// moment.
std::shared_ptr<pw::Texture> Texture(std::uint64_t id, int w, int h, std::uint8_t seed) {
    auto t = std::make_shared<pw::Texture>();
    t->id = id;
    t->image = pw::Image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &t->image.rgba[(std::size_t(y) * w + x) * 4];
            p[0] = std::uint8_t(x * 7 + seed), p[1] = std::uint8_t(y * 5 + seed), p[2] = std::uint8_t(seed * 3);
            // Soft edges and a solid middle, as stickers have.
            int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            // Opacity rises by 40 for each pixel from the edge: 0 at the border, 240 six pixels
            // in, and 255 from the seventh on, where 280 is cut off.
            p[3] = std::uint8_t(std::min(255, edge * 40));
        }
    return t;
}

pw::SpriteRef Sprite(std::shared_ptr<pw::Texture> t) {
    auto s = std::make_shared<pw::Sprite>();
    s->texture = std::move(t);
    // The size is read through s->texture because t has been moved from and is empty by now.
    s->w = s->texture->image.width, s->h = s->texture->image.height;
    s->pixelsPerUnit = 1;
    return s;
}

struct Scene {
    pw::Node root{"Root"};
    // Plain pointers to nodes that root owns, in the order they were made. An index here stays the
    // same when a sticker changes its place among its siblings.
    std::vector<pw::Node*> stickers;
    explicit Scene(const std::vector<pw::SpriteRef>& sprites, bool flips = true) {
        for (int i = 0; i < 60; ++i) {
            auto n = std::make_unique<pw::Node>("Sticker" + std::to_string(i));
            // Spreads the stickers without random numbers, so each run draws the same scene.
            // Sticker 10 lands at 70 - 150 = -80 and 30 - 250 = -220.
            n->setLocalPosition({float((i * 37) % 300 - 150), float((i * 53) % 500 - 250), 0});
            // Drawn larger or smaller than the picture, some tinted, some flipped.
            float k = 0.7f + float(i % 5) * 0.2f;
            // k runs from 0.7 to 1.5, and a negative x scale mirrors the picture. Sticker 14 is
            // mirrored at 1.5.
            n->setLocalScale({flips && i % 7 == 0 ? -k : k, k, 1});
            pw::Picture& p = n->addPicture();
            p.setSprite(sprites[std::size_t(i) % sprites.size()]);
            if (i % 3 == 0) p.tint = {1, 0.7f, 0.8f, 0.9f};
            stickers.push_back(root.addChild(std::move(n)));
        }
    }
};

// A new renderer has no earlier frame to build on, so it has to draw all of this one.
pw::Image DrawnWhole(Scene& s) {
    auto fresh = pw::Renderer::headless(360, 640);
    (*fresh)->drawFrame({&s.root});
    return (*fresh)->readPixels();
}

TEST(KeptFrameTest, PartlyRedrawnFramesEqualWholeOnes) {
    // Has to be set before the renderer is made, since SDL picks its video driver when video
    // starts. The offscreen driver needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::vector<pw::SpriteRef> sprites = {Sprite(Texture(901, 64, 48, 10)), Sprite(Texture(902, 40, 40, 90)),
                                          Sprite(Texture(903, 90, 30, 170))};
    Scene s(sprites);
    auto kept = pw::Renderer::headless(360, 640);
    ASSERT_TRUE(kept);
    pw::Renderer& r = **kept;
    r.drawFrame({&s.root});
    EXPECT_EQ(r.lastRedrawnPixels(), 360 * 640);
    r.drawFrame({&s.root});
    EXPECT_EQ(r.lastRedrawnPixels(), 0) << "an unchanged frame draws nothing again";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The order matters: the sticker shown again must have been hidden before, and the one that
    // grows has already been turned.
    std::vector<Change> changes = {
        {"a sticker dragged a little", [&] { s.stickers[10]->setLocalPosition({12, 40, 0}); }},
        {"a sticker raised to the top", [&] { s.stickers[3]->setAsLastSibling(); }},
        {"a tint changed", [&] { s.stickers[20]->picture()->tint = {0.5f, 1, 1, 0.6f}; }},
        {"a sticker flipped", [&] { s.stickers[21]->setLocalScale({-1, 1, 1}); }},
        {"a sticker turned", [&] { s.stickers[22]->setLocalRotation(35); }},
        {"a flipped sticker turned further", [&] { s.stickers[14]->setLocalRotation(-120); }},
        {"a turned sticker grown", [&] { s.stickers[22]->setLocalScale({1.6f, 1.6f, 1}); }},
        {"a sticker hidden", [&] { s.stickers[30]->setActive(false); }},
        {"a sticker shown again", [&] { s.stickers[30]->setActive(true); }},
        {"a picture swapped", [&] { s.stickers[40]->picture()->setSprite(sprites[2]); }},
    };
    for (const Change& c : changes) {
        c.apply();
        r.drawFrame({&s.root});
        EXPECT_GT(r.lastRedrawnPixels(), 0) << c.what;
        // Fewer than 115200 pixels proves that the frame was drawn in part. Otherwise the
        // comparison would only set one whole frame against another.
        EXPECT_LT(r.lastRedrawnPixels(), 360 * 640 / 2) << c.what;
        pw::Image partly = r.readPixels();
        pw::Image whole = DrawnWhole(s);
        EXPECT_TRUE(partly.rgba == whole.rgba) << c.what;
    }
}

TEST(KeptFrameTest, AFrameThatShowsNothingNewIsNotPresentedAndKeepsItsPixels) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::vector<pw::SpriteRef> sprites = {Sprite(Texture(921, 64, 48, 10)), Sprite(Texture(922, 40, 40, 90))};
    Scene s(sprites);
    // A tree drawn over the frame, as the share notice or the parental gate is.
    pw::Node over("Over");
    pw::Node* notice = over.addChild(std::make_unique<pw::Node>("Notice"));
    notice->addPicture().setSprite(sprites[1]);
    auto made = pw::Renderer::headless(360, 640);
    ASSERT_TRUE(made);
    pw::Renderer& r = **made;
    // The tree on top is drawn after the frame and before present, so a change in either one has
    // to lead to a new presentation.
    auto frame = [&] {
        r.drawFrame({&s.root});
        r.drawOver(over);
        r.present();
    };
    frame();
    ASSERT_TRUE(r.presentedLastFrame());
    const pw::Image shown = r.readPixels();

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"a sticker moved", [&] { s.stickers[5]->setLocalPosition({20, 30, 0}); }},
        {"the tree over the frame changed", [&] { notice->setLocalPosition({0, 100, 0}); }},
        {"the tree over the frame hidden", [&] { notice->setActive(false); }},
        {"the window system lost the picture", [&] { r.presentAgain(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        frame();
        // string_view compares the text. Comparing the two char pointers would depend on whether
        // the literals share storage.
        EXPECT_EQ(r.presentedLastFrame(), std::string_view(c.what) != "nothing");
        // Taken before the same frame is run again, so the comparison below shows that a frame
        // which is not presented leaves the target alone.
        const pw::Image now = r.readPixels();
        frame();
        EXPECT_FALSE(r.presentedLastFrame()) << "the same frame again";
        EXPECT_TRUE(r.readPixels().rgba == now.rgba) << "the target still holds the frame shown, with what lies over it";
    }
    // The moved sticker and the hidden notice are still in effect, so equal pixels would mean that
    // readPixels had missed the changes.
    EXPECT_FALSE(r.readPixels().rgba == shown.rgba);
}

TEST(KeptFrameTest, PicturesRenderedOffScreenEqualTheFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::vector<pw::SpriteRef> sprites = {Sprite(Texture(911, 64, 48, 10)), Sprite(Texture(912, 40, 40, 90)),
                                          Sprite(Texture(913, 90, 30, 170))};
    struct Case {
        const char* what;
        bool flips;
        std::optional<pw::PixelRect> only;
    };
    // Both ways of drawing are run for the full picture and for a part. The flips value chooses
    // between them, as mirrored stickers are left to the renderer.
    const Case cases[] = {
        {"plain copies, drawn in bands", false, std::nullopt},
        {"with flipped stickers, drawn by the renderer", true, std::nullopt},
        {"plain copies, a part asked for", false, pw::PixelRect{40, 100, 250, 333}},
        {"flipped stickers, a part asked for", true, pw::PixelRect{0, 17, 360, 401}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(sprites, c.flips);
        const pw::Image frame = DrawnWhole(s);
        auto r = pw::Renderer::headless(360, 640);
        ASSERT_TRUE(r);
        const pw::Camera cam = (*r)->mainCamera();
        // The rectangle starts half the camera's size away from its centre, so the picture shows
        // exactly the view of the frame it is compared with.
        const pw::Rect seen{cam.centre.x - cam.worldSize.x / 2, cam.centre.y - cam.worldSize.y / 2, cam.worldSize.x, cam.worldSize.y};
        auto picture = (*r)->renderToImage(s.root, seen, 360, 640, {0, 0, 0, 1}, c.only);
        ASSERT_TRUE(picture) << picture.error();
        const pw::PixelRect area = c.only.value_or(pw::PixelRect{0, 0, 360, 640});
        int differing = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x)
                for (int k = 0; k < 3; ++k) differing += picture->pixel(x, y)[k] != frame.pixel(x, y)[k];
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
