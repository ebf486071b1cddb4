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
    Seconds(0.15f);
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    Seconds(0.25f);
    EXPECT_TRUE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    EXPECT_FLOAT_EQ(LayerY().x, SceneController::kLayersFullScreen.fY);
    EXPECT_FLOAT_EQ(LayerY().y, SceneController::kLayersFullScreen.fY);
    // The whole scene in the middle of the screen, nothing of the menu over it.
    pw::Rect seen = pwtest::findNode(*engine, "GO_AvatarLayer")->worldRect();
    EXPECT_FLOAT_EQ(seen.w, 720);
    EXPECT_NEAR(seen.y + seen.h / 2, 0, 1);
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_MenuBand")));

    fs->OnClickFullScreenCancel();
    EXPECT_FALSE(scene->GetFullScreen());
    EXPECT_FALSE(Shown(fs->GO_ButtonPicture));
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(LayerY().x, 190);
    EXPECT_FLOAT_EQ(LayerY().y, 190);
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    for (pw::Node* n : {pwtest::findNode(*engine, "GO_ButtonMenu"), pwtest::findNode(*engine, "GO_ButtonFullScreen"), pwtest::findNode(*engine, "GO_MenuCategory"), pwtest::findNode(*engine, "GO_Category_Avatar")})
        EXPECT_TRUE(Shown(n)) << n->name();
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_Category_Items")));
}

// Folded, the scene is drawn larger than itself; the full-screen view still shows all of it, and
// leaving gives the folded view back.
TEST_F(FullScreenTest, EnterAndLeaveFoldedShowTheWholeSceneAndFoldBack) {
    scene->OnClickCategory(SceneCategory::Pet);
    scene->OnClickToggleMenu();
    Seconds(1);
    ASSERT_EQ(scene->GetMenuClothes(), 0);
    pw::Vec3 folded = LayerY();
    pw::Node* avatars = pwtest::findNode(*engine, "GO_AvatarLayer");
    EXPECT_GT(avatars->localScale().x, 1);
    fs->OnClickFullScreen();
    Seconds(0.5f);
    EXPECT_TRUE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    EXPECT_FLOAT_EQ(LayerY().x, SceneController::kLayersFullScreen.fY);
    EXPECT_FLOAT_EQ(avatars->localScale().x, 1);
    fs->OnClickFullScreenCancel();
    Seconds(0.5f);
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    EXPECT_TRUE(Shown(pwtest::findNode(*engine, "GO_Category_Items")));   // the current category's panel
    EXPECT_FALSE(Shown(pwtest::findNode(*engine, "GO_Category_Avatar")));
    EXPECT_FLOAT_EQ(LayerY().x, folded.x);
    EXPECT_FLOAT_EQ(LayerY().y, folded.y);
    EXPECT_FLOAT_EQ(avatars->localScale().x, SceneController::kLayersFolded.fScale);
}

TEST_F(FullScreenTest, BackLeavesTheViewButNotWhileAPictureIsTaken) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    fs->OnClickPicture();
    EXPECT_TRUE(fs->bPicture);
    EXPECT_EQ(EffectCount("Sounds/Camera"), 1);
    Seconds(0.3f);   // the screenshot is taken; the 1 s wait runs
    Back();
    EXPECT_TRUE(scene->GetFullScreen());
    fs->OnClickFullScreenCancel();
    EXPECT_TRUE(scene->GetFullScreen());
    Seconds(1);
    EXPECT_FALSE(fs->bPicture);
    ASSERT_TRUE(InfoShown());
    EXPECT_EQ(InfoText(), kPictureDone);
    // Back closes the message only.
    Back();
    Seconds(0.6f);
    EXPECT_FALSE(InfoShown());
    EXPECT_TRUE(scene->GetFullScreen());
    Back();
    EXPECT_FALSE(scene->GetFullScreen());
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
    EXPECT_TRUE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    // Pixel for pixel the scene as the screen showed it, with the buttons (which lie outside it).
    const int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    int differing = 0;
    for (int y = 0; y < png->height; ++y)
        for (int x = 0; x < png->width; ++x)
            for (int c = 0; c < 3; ++c) differing += std::abs(png->pixel(x, y)[c] - shown.pixel(x + x0, y + y0)[c]) > 2;
    EXPECT_EQ(differing, 0);
    pw::Rect sceneRect = pwtest::findNode(*engine, "GO_AvatarLayer")->worldRect();
    for (pw::Node* b : {fs->GO_ButtonPicture.get(), pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")})
        EXPECT_TRUE(b->worldRect().intersect(sceneRect).empty()) << b->name() << " lies beside the scene";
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
    EXPECT_FALSE(scene->GetFullScreen());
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
