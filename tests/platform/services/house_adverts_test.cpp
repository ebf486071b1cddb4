// SPDX-License-Identifier: MIT
// The desktop house-advert provider: events only between frames, the request configuration
// honoured (content rating, child-directed taps), consent without a form.
#include <gtest/gtest.h>

#include "platform/node/node.h"
#include "platform/screen/resources.h"
#include "platform/services/house_adverts.h"

namespace {

// Checks the advert provider through the callbacks it delivers and the nodes it places under an
// overlay. Consent, initialisation, and interstitial loading, opening and closing report back
// through dispatchEvents, so the tests make their requests, dispatch, and then look at the
// outcome. Banners are loaded, shown, hidden and tapped without a dispatch. Addresses opened by a
// tap are collected in the fixture's list in place of a browser, and the fixture outlives the
// provider each test makes, which holds pointers to its members.
struct HouseAdvertsTest : testing::Test {
    HouseAdvertsTest() : resources(std::filesystem::temp_directory_path()) {}
    pw::HouseAdverts make(std::vector<pw::HouseAdvert> ads) {
        pw::HouseAdvertsOptions o;
        o.resources = &resources;
        o.overlay = &overlay;
        o.adverts = std::move(ads);
        o.openAddress = [this](const std::string& a) { opened.push_back(a); };
        return pw::HouseAdverts(std::move(o));
    }
    pw::Resources resources;
    pw::Node overlay{"Overlay"};
    std::vector<std::string> opened;
};

TEST_F(HouseAdvertsTest, ConsentCompletesWithoutAFormAndOnlyBetweenFrames) {
    auto ads = make({{"UI/Promo_1", "https://a", pw::ContentRating::G}});
    int steps = 0;
    ads.consent().update({}, [&](pw::Status s) { EXPECT_TRUE(s); ++steps; });
    ads.consent().loadAndShowFormIfRequired([&](pw::Status s) { EXPECT_TRUE(s); ++steps; });
    ads.initialize([&] { ++steps; });
    // The counter would already be above zero if a request ran its callback directly; one dispatch
    // then delivers all three.
    EXPECT_EQ(steps, 0);   // nothing calls back from inside the request
    ads.dispatchEvents();
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(ads.consent().canRequestAds());
    EXPECT_TRUE(ads.initialized());
}

TEST_F(HouseAdvertsTest, AdvertsAboveTheRatingAreNotServed) {
    // The only advert is rated T, above the PG limit set next, so there is nothing left to serve.
    auto ads = make({{"UI/Promo_1", "", pw::ContentRating::T}});
    ads.setRequestConfiguration({.maxAdContentRating = pw::ContentRating::PG});
    bool failed = false;
    // The failure arrives as a result without a value. Since failed starts as false, the test also
    // proves that the callback ran at all.
    ads.loadInterstitial("unit", {}, [&](pw::Result<std::unique_ptr<pw::InterstitialAd>> r) { failed = !r; });
    ads.dispatchEvents();
    EXPECT_TRUE(failed);
}

TEST_F(HouseAdvertsTest, InterstitialOpensAndClosesOnce) {
    auto ads = make({{"UI/Promo_1", "https://a", pw::ContentRating::G}});
    std::unique_ptr<pw::InterstitialAd> ad;
    ads.loadInterstitial("unit", {}, [&](pw::Result<std::unique_ptr<pw::InterstitialAd>> r) { ad = std::move(*r); });
    ads.dispatchEvents();
    ASSERT_NE(ad, nullptr);
    // This opened counts events and hides the fixture's list of addresses with the same name.
    int opened = 0, closed = 0;
    ad->onAdFullScreenContentOpened = [&] { ++opened; };
    ad->onAdFullScreenContentClosed = [&] { ++closed; };
    ASSERT_TRUE(ad->canShowAd());
    ad->show();
    ads.dispatchEvents();
    EXPECT_EQ(opened, 1);
    // An interstitial can be shown once; after show it no longer offers itself.
    EXPECT_FALSE(ad->canShowAd());
    pw::Node* close = overlay.find("HouseInterstitialClose");
    ASSERT_NE(close, nullptr);
    close->button()->onClick();
    close->button()->onClick();   // a second tap on a closing advert changes nothing
    // Both taps come before this dispatch, so a close event queued by each of them would make the
    // count 2.
    ads.dispatchEvents();
    EXPECT_EQ(closed, 1);
}

TEST_F(HouseAdvertsTest, ChildDirectedTapsOpenNothing) {
    // The same tap is tried with and without the child-directed tag. The Unspecified round must
    // open the address, so the test cannot pass merely because taps do nothing.
    for (auto tag : {pw::ChildDirected::True, pw::ChildDirected::Unspecified}) {
        opened.clear();
        auto ads = make({{"UI/Promo_2", "https://game2", pw::ContentRating::G}});
        ads.setRequestConfiguration({.maxAdContentRating = pw::ContentRating::PG, .tagForChildDirectedTreatment = tag});
        auto banner = ads.createBanner("unit", ads.portraitAnchoredAdaptiveBannerSize(720), pw::AdPosition::Top);
        banner->load({});
        banner->show();
        pw::Node* pic = overlay.find("HouseBannerPicture");
        ASSERT_NE(pic, nullptr);
        pic->button()->onClick();
        EXPECT_EQ(opened.empty(), tag == pw::ChildDirected::True);
        // Destroying the banner takes its nodes out of the overlay, so pic must not be used after
        // this. The next round then finds its own banner and not this one.
        banner.reset();
        EXPECT_EQ(overlay.find("HouseBanner"), nullptr);
    }
}

TEST_F(HouseAdvertsTest, BannerKeepsItsPlaceAtTheTopAndStartsHidden) {
    auto ads = make({{"UI/Promo_1", "", pw::ContentRating::G}});
    pw::AdSize size = ads.portraitAnchoredAdaptiveBannerSize(1080);
    EXPECT_EQ(size.width, 1080);
    EXPECT_GT(size.height, 0);
    auto banner = ads.createBanner("unit", size, pw::AdPosition::Top);
    banner->load({});
    pw::Node* n = overlay.find("HouseBanner");
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->activeSelf());
    // The centre plus half the height is the top edge, so the banner touches 640 whatever height
    // was chosen for the width.
    EXPECT_FLOAT_EQ(n->localPosition().y + n->size().y / 2, 640);
    banner->show();
    EXPECT_TRUE(n->activeSelf());
    banner->hide();
    EXPECT_FALSE(n->activeSelf());
}

} // namespace
