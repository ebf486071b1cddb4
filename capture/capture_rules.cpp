// SPDX-License-Identifier: MIT
#include "capture/capture_rules.h"

#include <algorithm>
#include <cmath>

#include "core/build_settings.h"
#include "core/market.h"
#include "core/message_table.h"

// Decides from a CaptureEnv whether a capture may start and where its bytes go, and works out the
// progress figures and the share text. The gate is asked first; the SavePlan then names the routes
// to follow and the place to tell the player. On Android the plan depends on SDK level 29 and,
// below it, on picture or movie. No state is kept between calls.
CaptureGate CaptureButtonGate(const CaptureEnv& env, const std::function<pw::GalleryPermission()>& checkPermission) {
    if (env.bInEditor) return CaptureGate::Nothing;
    // Google Play on Android 13 and later: adding media needs no permission.
    if (MarketOf(env.iMarket) == Market::GooglePlay && env.iAndroidSDK > 32) return CaptureGate::GoAhead;
    // An empty checkPermission counts as not granted, and so does any answer other than Granted.
    if (checkPermission && checkPermission() == pw::GalleryPermission::Granted) return CaptureGate::GoAhead;
    return CaptureGate::Refuse;
}

std::string ExternalStorageRoot(std::string_view path) {
    // "/storage/emulated/0/Android/data/app/files" gives "/storage/emulated/0". Without a match,
    // find returns npos and substr keeps the whole path.
    return std::string(path.substr(0, path.find("/Android")));
}

namespace {

SavePlan Plan(const CaptureEnv& env, const char* sFolder, bool bMovie) {
    SavePlan p;
    switch (env.ePlatform) {
    case DevicePlatform::Android:
        if (env.iAndroidSDK >= 29) {
            p.bNativeBridge = true;   // the plug-in puts it into the shared "Pictures"
            p.place = {false, "Pictures"};
        } else if (bMovie) {
            p.bGallery = true;
            // This is a full path built on the storage root, while the desktop and iOS plans give
            // the gallery a relative folder or an album name.
            p.sGalleryFolder = ExternalStorageRoot(env.sPersistentDataPath) + "/" + sFolder;
            p.place = {false, sFolder};
        } else {
            p.sFileFolder = ExternalStorageRoot(env.sPersistentDataPath) + "/" + sFolder;
            p.bMediaScan = true;
            p.place = {false, sFolder};
        }
        break;
    case DevicePlatform::IOS:
        // A picture takes two routes on iOS, a file in the data folder and the album; a movie
        // takes only the album.
        if (!bMovie) p.sFileFolder = env.sPersistentDataPath;
        p.bGallery = true;
        p.sGalleryFolder = "Pomwick";   // the album
        p.place = {true, "Pomwick"};
        break;
    case DevicePlatform::Desktop:
        // Into the pictures folder, whatever the store flavour: an album exists only on iOS.
        p.bGallery = true;
        p.sGalleryFolder = sFolder;
        p.place = {false, sFolder};
        break;
    }
    return p;
}

} // namespace

SavePlan PictureSavePlan(const CaptureEnv& env) { return Plan(env, "Pomwick/Pictures", false); }
SavePlan MovieSavePlan(const CaptureEnv& env) { return Plan(env, "Pomwick/Movies", true); }

std::string ProgressText(float fProgress) {
    // A started percent is rounded up: 0.071 gives ceil(7.0999), shown as 8, while 0 stays 0 and 1
    // gives 100.
    double p = std::clamp(double(fProgress), 0.0, 1.0);
    // A hair below the whole number, so 0.07 (7.0000005 in float) still shows 7.
    int percent = int(std::ceil(p * 100 - 1e-4));
    return std::to_string(std::clamp(percent, 0, 100)) + " %";
}

float MovieRecordingProgress(float fSeconds, float fDuration) {
    // A zero, negative or NaN duration fails this test and counts as fully recorded, which also
    // avoids dividing by zero.
    if (!(fDuration > 0)) return kMovieRecordShare;
    // Two of four seconds give 0.8 * 0.5 = 0.4.
    return kMovieRecordShare * std::clamp(fSeconds / fDuration, 0.f, 1.f);
}

float MovieEncodingProgress(float fEncoded) {
    // Encoding starts where recording ended: 0 gives 0.8, 0.5 gives 0.9 and 1 gives 1.
    return kMovieRecordShare + (1 - kMovieRecordShare) * std::clamp(fEncoded, 0.f, 1.f);
}

std::string ShareText(int iLanguage, int iMarket, const MessageTable& messages) {
    std::string link;
    const Market market = MarketOf(iMarket);
    if (market == Market::GooglePlay) link = BuildSettings::ShareLinkPlay();
    else if (market == Market::OneStore || market == Market::AppStore) link = BuildSettings::ShareLinkAppStore(messages.StoreCountry(iLanguage));
    // For any other market the link is empty, so no line break is left hanging after the hashtag.
    std::string separator = market == Market::GooglePlay || market == Market::OneStore || market == Market::AppStore ? "\n" : "";
    return messages.Hashtag(iLanguage) + separator + link;
}
