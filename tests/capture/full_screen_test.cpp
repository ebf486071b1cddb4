// SPDX-License-Identifier: MIT
// The full-screen view in the running scene editor: entering and leaving, pictures, the Back key
// while a capture runs, and pictures that cannot be stored.
#include <fstream>

#include "platform/image/file_bytes.h"
#include "platform/image/png_codec.h"
#include "tests/capture/capture_fixture.h"

namespace capturetest {
namespace {

// The Gallery part matches the last name in the fixture's pictures path, so renaming that folder
// means changing this text as well.
const char* kPictureDone = "The captured image is saved in the following folder.\n\nGallery/Pomwick/Pictures";
const char* kPictureFailed = "The picture could not be saved.\n\nPlease check that there is free space and try again.";

using FullScreenTest = CaptureTest;

TEST_F(FullScreenTest, EnterAndLeaveUnfoldedMoveTheLayers) {
    // 1 is the unfolded menu, the state in which the layers stand at 190 and have to move for the
    // full-screen view.
    ASSERT_EQ(scene->GetMenuClothes(), 1);
    EXPECT_FLOAT_EQ(LayerY().x, 190);
    fs->OnClickFullScreen();
    EXPECT_TRUE(scene->GetFullScreen());
    for (const pw::NodeRef& n : {fs->GO_ButtonPicture, fs->GO_ButtonMovie, fs->GO_ButtonShare}) EXPECT_TRUE(Shown(n)) << n->name();
    for (pw::Node* n : {pwtest::findNode(*engine, "GO_ButtonMenu"), pwtest::findNode(*engine, "GO_ButtonFullScreen"), pwtest::findNode(*engine, "GO_ButtonToggle"), pwtest::findNode(*engine, "GO_MenuCategory"),
                        pwtest::findNode(*engine, "GO_Category_Avatar"), pwtest::findNode(*engine, "GO_BannerAds")})
        EXPECT_FALSE(Shown(n)) << n->name();
    // The cancel button comes when the layers have arrived.
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    // At 0.15 s the layers are still on their way; after 0.4 s in total they must have arrived.
    // The button is checked at both moments because it waits for the move to end.
    Seconds(0.15f);
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    Seconds(0.25f);
    EXPECT_TRUE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    // Both layers go from 190 to 90, and back again on leaving. A layer moved alone would pull the
    // avatar and the objects apart.
    EXPECT_FLOAT_EQ(LayerY().x, 90);
    EXPECT_FLOAT_EQ(LayerY().y, 90);

    fs->OnClickFullScreenCancel();
    EXPECT_FALSE(scene->GetFullScreen());
    // The capture buttons go at once on leaving, before the layers have moved back.
    EXPECT_FALSE(Shown(fs->GO_ButtonPicture));
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(LayerY().x, 190);
    EXPECT_FLOAT_EQ(LayerY().y, 190);
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    for (pw::Node* n : {pwtest::findNode(*engine, "GO_ButtonMenu"), pwtest::findNode(*engine, "GO_ButtonFullScreen"), pwtest::findNode(*engine, "GO_MenuCategory"), pwtest::findNode(*engine, "GO_Category_Avatar")})
        EXPECT_TRUE(Shown(n)) << n->name();
    // Leaving brings back the panel of the current category, here the avatar one, and must not
    // open the others.
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_Category_Items")));
}

TEST_F(FullScreenTest, EnterAndLeaveFoldedMoveNoLayer) {
    // A category other than the first is chosen, so leaving has to restore the current panel and
    // cannot pass by showing the avatar panel each time.
    scene->OnClickCategory(SceneCategory::Pet);
    scene->OnClickToggleMenu();
    Seconds(1);
    ASSERT_EQ(scene->GetMenuClothes(), 0);
    // The folded position is read, not written as a number, because the test is about it staying
    // the same.
    pw::Vec3 folded = LayerY();
    fs->OnClickFullScreen();
    // With no layer to move there is no arrival to wait for, so the button may not depend on one.
    EXPECT_TRUE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));   // at once
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(LayerY().x, folded.x);
    fs->OnClickFullScreenCancel();
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    EXPECT_TRUE(Shown(pwtest::findNode(*engine, "GO_Category_Items")));   // the current category's panel
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_Category_Avatar")));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(LayerY().x, folded.x);
    EXPECT_FLOAT_EQ(LayerY().y, folded.y);
}

TEST_F(FullScreenTest, BackLeavesTheViewButNotWhileAPictureIsTaken) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    fs->OnClickPicture();
    EXPECT_TRUE(fs->bPicture);
    EXPECT_EQ(EffectCount("Sounds/Camera"), 1);
    Seconds(0.3f);   // the screenshot is taken; the 1 s wait runs
    // Back and the cancel button are separate ways out, so each is tried while bPicture is set.
    Back();
    EXPECT_TRUE(scene->GetFullScreen());
    fs->OnClickFullScreenCancel();
    EXPECT_TRUE(scene->GetFullScreen());
    // 1.3 s after the click the wait has run out. bPicture must be false before the view can be
    // left again.
    Seconds(1);
    EXPECT_FALSE(fs->bPicture);
    ASSERT_TRUE(InfoShown());
    EXPECT_EQ(InfoText(), kPictureDone);
    // Back closes the message only.
    Back();
    Seconds(0.6f);
    EXPECT_FALSE(InfoShown());
    EXPECT_TRUE(scene->GetFullScreen());
    // With the message gone, the same key now leaves the view: the open message had first claim on
    // it.
    Back();
    EXPECT_FALSE(scene->GetFullScreen());
}

TEST_F(FullScreenTest, PictureIsTheWholeScreenNamedByTheTime) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    fs->OnClickPicture();
    // The buttons are hidden at the click, ahead of the screenshot, which would otherwise show
    // them.
    EXPECT_FALSE(Shown(fs->GO_ButtonPicture));
    EXPECT_TRUE(Shown(fs->GO_Flash));
    Seconds(1.5f);
    auto png = pw::loadPngFile(gallery / "Pomwick/Pictures/20260601100000.png");
    ASSERT_TRUE(png) << png.error();
    // Equal sizes also allow the pixel comparison below to use one camera for both images.
    EXPECT_EQ(png->width, engine->renderer().width());
    EXPECT_EQ(png->height, engine->renderer().height());
    EXPECT_FALSE(Shown(fs->GO_Flash));
    // The scene alone: no capture or cancel button in it, and they are back afterwards.
    EXPECT_TRUE(Shown(fs->GO_ButtonPicture));
    EXPECT_TRUE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    pw::Image now = engine->renderer().readPixels();
    // Reads the colour at a node's centre by taking its world position through the camera to a
    // pixel. Alpha is left out, and the node has to lie on the screen.
    auto at = [](const pw::Image& i, const pw::Node* n, const pw::Camera& c) {
        pw::Vec2 p = c.toScreen({n->worldPosition().x, n->worldPosition().y});
        const std::uint8_t* px = i.pixel(int(p.x), int(p.y));
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    pw::Camera cam = engine->renderer().mainCamera();
    // The button is on the screen now, so at its centre the saved picture has to differ. Equal
    // colours would mean that the button was captured too.
    EXPECT_NE(at(*png, fs->GO_ButtonPicture.get(), cam), at(now, fs->GO_ButtonPicture.get(), cam));
    EXPECT_NE(at(*png, pwtest::findNode(*engine, "GO_ButtonFullScreenCancel"), cam), at(now, pwtest::findNode(*engine, "GO_ButtonFullScreenCancel"), cam));
}

class UnwritableGalleryTest : public CaptureTest {
public:
    // Runs after the gallery path is set and before the screen opens. The temporary stream closes
    // at the end of the statement, so the file is there when folders are created below that path.
    void Prepare() override { std::ofstream(gallery) << "a file where the pictures folder should be"; }
};

TEST_F(UnwritableGalleryTest, PictureThatCannotBeStoredSaysSoAndGivesTheViewBack) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    fs->OnClickPicture();
    // The same wait as for a picture that succeeds: a failure is told once the capture has run its
    // course.
    Seconds(1.5f);
    EXPECT_FALSE(fs->bPicture);
    ASSERT_TRUE(InfoShown());
    EXPECT_EQ(InfoText(), kPictureFailed);
    EXPECT_TRUE(Shown(fs->GO_ButtonPicture));
    CloseInfo();
    // The view must be free to leave after a failure as well, which a bPicture left set would
    // prevent.
    fs->OnClickFullScreenCancel();
    EXPECT_FALSE(scene->GetFullScreen());
}

TEST_F(FullScreenTest, PluginCallbacksComeBackIntoTheView) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    ASSERT_TRUE(fs->PC_Android);
    // Starts a picture from the plug-in's answer, without a click on the picture button.
    fs->PC_Android->CallbackPicture("granted");
    EXPECT_TRUE(fs->bPicture);
    // A second start while one runs is ignored.
    fs->PC_Android->CallbackPicture("granted");
    Seconds(1.5f);
    // One camera sound for two callbacks: the second was dropped before it had any effect.
    EXPECT_EQ(EffectCount("Sounds/Camera"), 1);
    EXPECT_EQ(InfoText(), kPictureDone);
}

} // namespace
} // namespace capturetest
