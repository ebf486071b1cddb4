// SPDX-License-Identifier: MIT
// The export rules over store flavour, platform and SDK level, with simulated devices.
#include <gtest/gtest.h>

#include "capture/capture_rules.h"
#include "core/build_settings.h"
#include "core/message_table.h"
#include "platform/screen/resources.h"
#include "tests/support/game_fixture.h"

namespace {

// Builds a device that is not the editor. Its data path contains /Android/, so the external root
// cut from it is /storage/emulated/0.
CaptureEnv Android(int sdk, int market = 0) {
    return {DevicePlatform::Android, market, sdk, false, "/storage/emulated/0/Android/data/com.example.pomwick/files"};
}

using pw::GalleryPermission;

TEST(CaptureRulesTest, ButtonGateAsksThePermissionOnlyWhenTheRuleNeedsIt) {
    int checks = 0;
    // Counts its calls, so a test can tell a rule that skipped the check from one that asked and
    // ignored the answer.
    auto denied = [&] { ++checks; return GalleryPermission::Denied; };
    // Google Play on SDK 33: no check at all.
    EXPECT_EQ(CaptureButtonGate(Android(33, 0), denied), CaptureGate::GoAhead);
    // The callback would have denied, so going ahead with a count of 0 shows it was not asked.
    EXPECT_EQ(checks, 0);
    // ONE store on SDK 33: the check applies.
    EXPECT_EQ(CaptureButtonGate(Android(33, 1), denied), CaptureGate::Refuse);
    EXPECT_EQ(checks, 1);
    // On SDK 28 the permission matters for market 0 too. Granted passes, while Limited in the next
    // check is refused just like Denied.
    EXPECT_EQ(CaptureButtonGate(Android(28, 0), [] { return GalleryPermission::Granted; }), CaptureGate::GoAhead);
    EXPECT_EQ(CaptureButtonGate(Android(28, 0), [] { return GalleryPermission::Limited; }), CaptureGate::Refuse);
    CaptureEnv editor = Android(28);
    // The same device outside the editor would be refused with this callback, so the editor rule
    // has to come before the permission rule.
    editor.bInEditor = true;
    EXPECT_EQ(CaptureButtonGate(editor, denied), CaptureGate::Nothing);
}

TEST(CaptureRulesTest, FolderRulesForSdk28_29_33) {
    // The data path is cut before /Android and the game's folder is added: /storage/emulated/0
    // becomes /storage/emulated/0/Pomwick/Pictures. The file is written directly, hence the media
    // scan.
    SavePlan p28 = PictureSavePlan(Android(28));
    EXPECT_EQ(p28.sFileFolder, "/storage/emulated/0/Pomwick/Pictures");
    EXPECT_TRUE(p28.bMediaScan);
    EXPECT_FALSE(p28.bNativeBridge);
    // On the same device a movie takes the gallery route instead, so the folder is in
    // sGalleryFolder and sFileFolder stays empty.
    SavePlan m28 = MovieSavePlan(Android(28));
    EXPECT_TRUE(m28.bGallery);
    EXPECT_EQ(m28.sGalleryFolder, "/storage/emulated/0/Pomwick/Movies");
    EXPECT_TRUE(m28.sFileFolder.empty());
    // From SDK 29 on, pictures and movies alike go through the native bridge, and the three other
    // routes must be off. 29 is the first level with this rule and 33 a later one.
    for (int sdk : {29, 33}) {
        for (const SavePlan& p : {PictureSavePlan(Android(sdk)), MovieSavePlan(Android(sdk))}) {
            EXPECT_TRUE(p.bNativeBridge) << sdk;
            EXPECT_FALSE(p.bMediaScan) << sdk;
            EXPECT_FALSE(p.bGallery) << sdk;
            EXPECT_TRUE(p.sFileFolder.empty()) << sdk;   // no folder is made
        }
    }
    // iOS gets the plain name without a Pictures or Movies part, since the gallery names an album
    // there.
    SavePlan ios = MovieSavePlan({DevicePlatform::IOS, 2, 0, false, "/var/app"});
    EXPECT_TRUE(ios.bGallery);
    EXPECT_EQ(ios.sGalleryFolder, "Pomwick");
    // The desktop stores where the completion message says.
    SavePlan desk = PictureSavePlan({DevicePlatform::Desktop, 0, 0, false, "/home/x/.local/share/pomwick"});
    EXPECT_TRUE(desk.bGallery);
    EXPECT_EQ(desk.sGalleryFolder, "Pomwick/Pictures");
    EXPECT_TRUE(desk.sFileFolder.empty());
    // The empty data path shows that the desktop folder does not depend on it.
    EXPECT_EQ(MovieSavePlan({DevicePlatform::Desktop, 0, 0, false, ""}).sGalleryFolder, "Pomwick/Movies");
}

TEST(CaptureRulesTest, TheMessageNamesWhereTheRouteStores) {
    // Flavour 2 on the desktop still stores into the pictures folder: no album is named there.
    struct Case { CaptureEnv env; bool movie; bool album; const char* place; };
    // The place is the name shown to the player, not the path written to. On SDK 28 the file goes
    // to an absolute path but the message names the part below the external root; on 29 and 33 it
    // is Pictures, even for a movie.
    const Case cases[] = {
        {{DevicePlatform::Desktop, 2, 0, false, ""}, false, false, "Pomwick/Pictures"},
        {{DevicePlatform::Desktop, 2, 0, false, ""}, true, false, "Pomwick/Movies"},
        {{DevicePlatform::Desktop, 0, 0, false, ""}, false, false, "Pomwick/Pictures"},
        {{DevicePlatform::IOS, 2, 0, false, "/var/app"}, false, true, "Pomwick"},
        {{DevicePlatform::IOS, 2, 0, false, "/var/app"}, true, true, "Pomwick"},
        {Android(28), false, false, "Pomwick/Pictures"},
        {Android(28), true, false, "Pomwick/Movies"},
        {Android(29), true, false, "Pictures"},
        {Android(33), false, false, "Pictures"},
    };
    for (const Case& c : cases) {
        // The place is read from the same plan that decides the route, so message and storage
        // cannot be chosen separately.
        GalleryPlace p = (c.movie ? MovieSavePlan(c.env) : PictureSavePlan(c.env)).place;
        EXPECT_EQ(p.bAlbum, c.album) << c.place << " " << int(c.env.ePlatform) << " " << c.env.iMarket;
        EXPECT_EQ(p.sName, c.place) << int(c.env.ePlatform) << " " << c.env.iMarket << " " << c.env.iAndroidSDK;
    }
}

TEST(CaptureRulesTest, ExternalStorageRootIsThePathBeforeAndroid) {
    EXPECT_EQ(ExternalStorageRoot("/storage/emulated/0/Android/data/x/files"), "/storage/emulated/0");
    // With Android twice in the path the cut is at the first one. Without it, as in the next
    // check, the path comes back unchanged.
    EXPECT_EQ(ExternalStorageRoot("/sdcard/Android/Android/x"), "/sdcard");
    EXPECT_EQ(ExternalStorageRoot("/data/user/0/x"), "/data/user/0/x");
}

TEST(CaptureRulesTest, ProgressTexts) {
    EXPECT_EQ(ProgressText(0), "0 %");
    // Percentages round up, so a job that has begun does not read 0: 0.001 is 0.1 % and shows 1,
    // and 0.123 is 12.3 % and shows 13.
    EXPECT_EQ(ProgressText(0.001f), "1 %");
    EXPECT_EQ(ProgressText(0.123f), "13 %");
    EXPECT_EQ(ProgressText(1), "100 %");
    // 0.07f is stored slightly above 0.07, so rounding up the exact product would give 8. This
    // pins that such float noise is not counted as a further percent.
    EXPECT_EQ(ProgressText(0.07f), "7 %");
    // Values outside 0 to 1 are held at the ends.
    EXPECT_EQ(ProgressText(-0.5f), "0 %");
    EXPECT_EQ(ProgressText(3), "100 %");
}

TEST(CaptureRulesTest, ShareTextTable) {
    pw::Resources res(pwtest::resourceRoot());
    const MessageTable& m = MessageTable::Shared(res);
    // The arguments are the language, then the store flavour. Flavour 0 uses the Play link, while
    // 1 and 2 use the App Store link with a storefront chosen by language.
    EXPECT_EQ(ShareText(0, 0, m), "#Pomwick\n" + BuildSettings::ShareLinkPlay());
    EXPECT_EQ(ShareText(6, 2, m), "#Pomwick\n" + BuildSettings::ShareLinkAppStore("de"));
    // Makes the check above mean something: if the country changed nothing in the link, a wrong
    // storefront would pass unseen.
    EXPECT_NE(BuildSettings::ShareLinkAppStore("de"), BuildSettings::ShareLinkAppStore(""));
    EXPECT_EQ(ShareText(1, 1, m), m.Hashtag(1) + "\n" + BuildSettings::ShareLinkAppStore("jp"));
    // Likewise shows that language 1 has a hashtag of its own and does not fall back to the
    // default one.
    EXPECT_NE(m.Hashtag(1), "#Pomwick");
    EXPECT_EQ(m.Hashtag(1).rfind('#', 0), 0u);
    // Languages below and above the table fall back to the default hashtag and, for flavour 2, to
    // the link without a country.
    for (int outside : {-1, 12, 99}) {
        EXPECT_EQ(ShareText(outside, 0, m), "#Pomwick\n" + BuildSettings::ShareLinkPlay()) << outside;
        EXPECT_EQ(ShareText(outside, 2, m), "#Pomwick\n" + BuildSettings::ShareLinkAppStore("")) << outside;
    }
    // An unknown flavour: the hashtag alone.
    EXPECT_EQ(ShareText(0, 3, m), "#Pomwick");
}

} // namespace
