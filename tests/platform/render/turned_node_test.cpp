// SPDX-License-Identifier: MIT
// Turned nodes: children turn with their parent (and back again through setWorldPosition), a
// press finds the turned rectangle and not its upright one, and the picture is drawn turned.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/render/renderer.h"

namespace {

TEST(TurnedNodeTest, ChildrenTurnWithTheirParent) {
    pw::Node root("Root");
    pw::Node* parent = root.addChild(std::make_unique<pw::Node>("Parent"));
    parent->setLocalPosition({100, 50, 0});
    parent->setLocalScale({2, 2, 1});
    parent->setLocalRotation(90);
    pw::Node* child = parent->addChild(std::make_unique<pw::Node>("Child"));
    child->setLocalPosition({10, 0, 0});
    child->setLocalRotation(15);
    pw::WorldTransform w = child->world();
    EXPECT_NEAR(w.position.x, 100, 1e-3);
    EXPECT_NEAR(w.position.y, 70, 1e-3);   // (10, 0) doubled and turned a quarter anticlockwise
    EXPECT_FLOAT_EQ(w.rotation, 105);
    // Mirrored, the child's own turn goes the other way, as its picture is flipped.
    parent->setLocalScale({-2, 2, 1});
    EXPECT_FLOAT_EQ(child->world().rotation, 75);
    child->setWorldPosition({130, 20, 0});
    w = child->world();
    EXPECT_NEAR(w.position.x, 130, 1e-3);
    EXPECT_NEAR(w.position.y, 20, 1e-3);
}

TEST(TurnedNodeTest, APressFindsTheTurnedRectangle) {
    // A bar 200 wide and 20 high, a quarter turn: it now stands upright.
    pw::HitItem h{{}, {0, 90, 200, 20}, {-1000, -1000, 3000, 3000}, 90};
    EXPECT_TRUE(h.contains({100, 100}));
    EXPECT_TRUE(h.contains({100, 10}));
    EXPECT_TRUE(h.contains({100, 190}));
    EXPECT_FALSE(h.contains({10, 100}));
    EXPECT_FALSE(h.contains({190, 100}));
    h.turn = 0;
    EXPECT_TRUE(h.contains({10, 100}));
}

TEST(TurnedNodeTest, APictureIsDrawnTurned) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto t = std::make_shared<pw::Texture>();
    t->id = 931;
    t->image = pw::Image(120, 16);
    for (std::size_t i = 0; i < t->image.rgba.size(); ++i) t->image.rgba[i] = 255;   // opaque white
    auto sprite = std::make_shared<pw::Sprite>();
    sprite->texture = t;
    sprite->w = 120, sprite->h = 16;
    sprite->pixelsPerUnit = 1;
    for (float turn : {0.f, 90.f}) {
        SCOPED_TRACE(turn);
        pw::Node root("Root");
        pw::Node* bar = root.addChild(std::make_unique<pw::Node>("Bar"));
        bar->addPicture().setSprite(sprite);
        bar->setLocalRotation(turn);
        auto r = pw::Renderer::headless(360, 640);
        ASSERT_TRUE(r);
        const pw::Camera cam = (*r)->mainCamera();
        const pw::Rect seen{cam.centre.x - cam.worldSize.x / 2, cam.centre.y - cam.worldSize.y / 2, cam.worldSize.x, cam.worldSize.y};
        auto img = (*r)->renderToImage(root, seen, 360, 640, {0, 0, 0, 1});
        ASSERT_TRUE(img) << img.error();
        // 50 units from the centre along x (across, upright) and along y (across, turned).
        const pw::Vec2 alongX = cam.toScreen({50, 0}), alongY = cam.toScreen({0, 50});
        const bool xLit = img->pixel(int(alongX.x), int(alongX.y))[0] > 200;
        const bool yLit = img->pixel(int(alongY.x), int(alongY.y))[0] > 200;
        EXPECT_EQ(xLit, turn == 0);
        EXPECT_EQ(yLit, turn == 90);
    }
}

} // namespace
