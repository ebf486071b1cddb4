// SPDX-License-Identifier: MIT
// The full-screen view in the running scene editor: entering and leaving, pictures, the Back key
// while a capture runs, and pictures that cannot be stored.
#include <cmath>
#include <fstream>

#include "platform/image/file_bytes.h"
#include "platform/image/png_codec.h"
#include "tests/capture/capture_fixture.h"

namespace capturetest {
namespace {

const char* kPictureDone = "The captured image is saved in the following folder.\n\nGallery/Pomwick/Pictures";
const char* kPictureFailed = "The picture could not be saved.\n\nPlease check that there is free space and try again.";

using FullScreenTest = CaptureTest;

TEST_F(FullScreenTest, EnterAndLeaveUnfoldedMoveTheLayers) {
    ASSERT_EQ(scene->iMenuClothes, 1);
    EXPECT_FLOAT_EQ(LayerY().x, 190);
    fs->OnClickFullScreen();
    EXPECT_TRUE(scene->bFullScreen);
    for (const pw::NodeRef& n : {fs->GO_ButtonPicture, fs->GO_ButtonMovie, fs->GO_ButtonShare}) EXPECT_TRUE(Shown(n)) << n->name();
    for (const pw::NodeRef& n : {scene->GO_ButtonMenu, scene->GO_ButtonFullScreen, scene->GO_ButtonToggle, scene->GO_MenuCategory,
                        scene->GO_Category_Avatar, scene->GO_BannerAds})
        EXPECT_FALSE(Shown(n)) << n->name();
    // The cancel button comes when the layers have arrived.
    EXPECT_FALSE(Shown(scene->GO_ButtonFullScreenCancel));
    Seconds(0.15f);
    EXPECT_FALSE(Shown(scene->GO_ButtonFullScreenCancel));
    Seconds(0.25f);
    EXPECT_TRUE(Shown(scene->GO_ButtonFullScreenCancel));
    EXPECT_FLOAT_EQ(LayerY().x, SceneController::kLayersFullScreen.fY);
    EXPECT_FLOAT_EQ(LayerY().y, SceneController::kLayersFullScreen.fY);
    // The whole scene in the middle of the screen, nothing of the menu over it.
    pw::Rect seen = scene->GO_AvatarLayer->worldRect();
    EXPECT_FLOAT_EQ(seen.w, 720);
    EXPECT_NEAR(seen.y + seen.h / 2, 0, 1);
    EXPECT_FALSE(Shown(scene->GO_MenuBand));

    fs->OnClickFullScreenCancel();
    EXPECT_FALSE(scene->bFullScreen);
    EXPECT_FALSE(Shown(fs->GO_ButtonPicture));
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(LayerY().x, 190);
    EXPECT_FLOAT_EQ(LayerY().y, 190);
    EXPECT_FALSE(Shown(scene->GO_ButtonFullScreenCancel));
    for (const pw::NodeRef& n : {scene->GO_ButtonMenu, scene->GO_ButtonFullScreen, scene->GO_MenuCategory, scene->GO_Category_Avatar})
        EXPECT_TRUE(Shown(n)) << n->name();
    EXPECT_FALSE(Shown(scene->GO_Category_Items));
}

// Folded, the scene is drawn larger than itself; the full-screen view still shows all of it, and
// leaving gives the folded view back.
TEST_F(FullScreenTest, EnterAndLeaveFoldedShowTheWholeSceneAndFoldBack) {
    scene->OnClickCategory(SceneCategory::Pet);
    scene->OnClickToggleMenu();
    Seconds(1);
    ASSERT_EQ(scene->iMenuClothes, 0);
    pw::Vec3 folded = LayerY();
    EXPECT_GT(scene->GO_AvatarLayer->localScale().x, 1);
    fs->OnClickFullScreen();
    Seconds(0.5f);
    EXPECT_TRUE(Shown(scene->GO_ButtonFullScreenCancel));
    EXPECT_FLOAT_EQ(LayerY().x, SceneController::kLayersFullScreen.fY);
    EXPECT_FLOAT_EQ(scene->GO_AvatarLayer->localScale().x, 1);
    fs->OnClickFullScreenCancel();
    Seconds(0.5f);
    EXPECT_FALSE(Shown(scene->GO_ButtonFullScreenCancel));
    EXPECT_TRUE(Shown(scene->GO_Category_Items));   // the current category's panel
    EXPECT_FALSE(Shown(scene->GO_Category_Avatar));
    EXPECT_FLOAT_EQ(LayerY().x, folded.x);
    EXPECT_FLOAT_EQ(LayerY().y, folded.y);
    EXPECT_FLOAT_EQ(scene->GO_ObjectLayer->localScale().x, SceneController::kLayersFolded.fScale);
}

TEST_F(FullScreenTest, BackLeavesTheViewButNotWhileAPictureIsTaken) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    fs->OnClickPicture();
    EXPECT_TRUE(fs->bPicture);
    EXPECT_EQ(EffectCount("Sounds/Camera"), 1);
    Seconds(0.3f);   // the screenshot is taken; the 1 s wait runs
    Back();
    EXPECT_TRUE(scene->bFullScreen);
    fs->OnClickFullScreenCancel();
    EXPECT_TRUE(scene->bFullScreen);
    Seconds(1);
    EXPECT_FALSE(fs->bPicture);
    ASSERT_TRUE(InfoShown());
    EXPECT_EQ(InfoText(), kPictureDone);
    // Back closes the message only.
    Back();
    Seconds(0.6f);
    EXPECT_FALSE(InfoShown());
    EXPECT_TRUE(scene->bFullScreen);
    Back();
    EXPECT_FALSE(scene->bFullScreen);
}

// The picture is taken of the screen, but holds the scene alone: no band of the screen around it
// and none of the buttons.
TEST_F(FullScreenTest, PictureIsTheSceneAsOnTheScreenNamedByTheTime) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    const pw::Image shown = engine->renderer().readPixels();
    fs->OnClickPicture();
    EXPECT_FALSE(Shown(fs->GO_ButtonPicture));
    EXPECT_TRUE(Shown(fs->GO_Flash));
    Seconds(1.5f);
    auto png = pw::loadPngFile(gallery / "Pomwick/Pictures/20260601100000.png");
    ASSERT_TRUE(png) << png.error();
    const pw::Rect r = scene->SceneScreenRect();
    EXPECT_EQ(png->width, engine->renderer().width());
    EXPECT_EQ(png->width, int(std::lround(r.w)));
    EXPECT_EQ(png->height, int(std::lround(r.h)));
    EXPECT_LT(png->height, engine->renderer().height());
    EXPECT_FALSE(Shown(fs->GO_Flash));
    // The scene alone: no capture or cancel button in it, and they are back afterwards.
    EXPECT_TRUE(Shown(fs->GO_ButtonPicture));
    EXPECT_TRUE(Shown(scene->GO_ButtonFullScreenCancel));
    // Pixel for pixel the scene as the screen showed it, with the buttons (which lie outside it).
    const pw::Image& now = shown;
    const int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    int differing = 0;
    for (int y = 0; y < png->height; ++y)
        for (int x = 0; x < png->width; ++x)
            for (int c = 0; c < 3; ++c) differing += std::abs(png->pixel(x, y)[c] - now.pixel(x + x0, y + y0)[c]) > 2;
    EXPECT_EQ(differing, 0);
    for (const pw::NodeRef& b : {fs->GO_ButtonPicture, scene->GO_ButtonFullScreenCancel}) {
        pw::Rect br = b->worldRect();
        EXPECT_TRUE(br.intersect(scene->GO_AvatarLayer->worldRect()).empty()) << b->name() << " lies beside the scene";
    }
}

class UnwritableGalleryTest : public CaptureTest {
public:
    void Prepare() override { std::ofstream(gallery) << "a file where the pictures folder should be"; }
};

TEST_F(UnwritableGalleryTest, PictureThatCannotBeStoredSaysSoAndGivesTheViewBack) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    fs->OnClickPicture();
    Seconds(1.5f);
    EXPECT_FALSE(fs->bPicture);
    ASSERT_TRUE(InfoShown());
    EXPECT_EQ(InfoText(), kPictureFailed);
    EXPECT_TRUE(Shown(fs->GO_ButtonPicture));
    CloseInfo();
    fs->OnClickFullScreenCancel();
    EXPECT_FALSE(scene->bFullScreen);
}

TEST_F(FullScreenTest, PluginCallbacksComeBackIntoTheView) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    ASSERT_TRUE(fs->PC_Android);
    fs->PC_Android->CallbackPicture("granted");
    EXPECT_TRUE(fs->bPicture);
    // A second start while one runs is ignored.
    fs->PC_Android->CallbackPicture("granted");
    Seconds(1.5f);
    EXPECT_EQ(EffectCount("Sounds/Camera"), 1);
    EXPECT_EQ(InfoText(), kPictureDone);
}

} // namespace
} // namespace capturetest
