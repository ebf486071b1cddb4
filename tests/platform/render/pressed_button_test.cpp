// SPDX-License-Identifier: MIT
// A button held by the finger is drawn smaller and darker, its text and pictures with it, and
// exactly as before once it is let go; a frame drawn from the kept last frame shows the change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/render/renderer.h"

namespace {

pw::SpriteRef Solid(std::uint64_t id, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto t = std::make_shared<pw::Texture>();
    t->id = id;
    t->image = pw::Image(w, h);
    for (std::size_t i = 0; i < t->image.rgba.size(); i += 4) {
        t->image.rgba[i] = r, t->image.rgba[i + 1] = g, t->image.rgba[i + 2] = b, t->image.rgba[i + 3] = 255;
    }
    auto s = std::make_shared<pw::Sprite>();
    s->texture = std::move(t);
    s->w = w, s->h = h;
    s->pixelsPerUnit = 1;
    return s;
}

TEST(PressedButtonTest, AHeldButtonDrawsSmallerAndDarkerAndComesBackWhole) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    pw::Node root{"Root"};
    auto b = std::make_unique<pw::Node>("Button");
    b->setSize({400, 200});
    b->addPicture().setSprite(Solid(931, 40, 20, 200, 160, 240));
    b->addButton();
    // An icon inside the button is pressed with it.
    auto icon = std::make_unique<pw::Node>("Icon");
    icon->setSize({100, 100});
    icon->addPicture().setSprite(Solid(932, 10, 10, 250, 250, 120));
    pw::Node* button = root.addChild(std::move(b));
    button->addChild(std::move(icon));

    auto r = pw::Renderer::headless(360, 640);
    ASSERT_TRUE(r);
    auto draw = [&] {
        (*r)->drawFrame({&root});
        return (*r)->readPixels();
    };
    const pw::Image rest = draw();
    button->button()->pressed = true;
    const pw::Image held = draw();
    button->button()->pressed = false;
    const pw::Image back = draw();

    // The screen shows the 720 x 1280 units at half size: the button is 200 x 100 pixels around
    // the centre (180, 320), the icon 50 x 50.
    const std::uint8_t* edgeRest = rest.pixel(182 - 99, 320);
    const std::uint8_t* edgeHeld = held.pixel(182 - 99, 320);
    EXPECT_EQ(edgeRest[0], 200);
    EXPECT_NE(edgeHeld[0], 200) << "the button's edge drew in: the pixel at its rim shows what lies behind";
    const std::uint8_t* inRest = rest.pixel(180 - 60, 320);
    const std::uint8_t* inHeld = held.pixel(180 - 60, 320);
    for (int c = 0; c < 3; ++c) EXPECT_LT(inHeld[c], inRest[c] - 20) << "darker, channel " << c;
    const std::uint8_t* iconHeld = held.pixel(180, 320);
    EXPECT_LT(iconHeld[0], 230) << "the icon is darkened with its button";
    EXPECT_TRUE(back.rgba == rest.rgba) << "let go, it is drawn exactly as before";
}

} // namespace
