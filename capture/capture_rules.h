// SPDX-License-Identifier: MIT
#pragma once
// The rules of picture, GIF and share export that depend on where the game runs: the store
// flavour, the platform and its Android SDK level. Plain functions of those values, so every
// combination can be tried without a device.

#include <functional>
#include <string>
#include <string_view>

#include "core/gallery_place.h"
#include "platform/services/gallery.h"

class MessageTable;

enum class DevicePlatform { Desktop, Android, IOS };

/// Where the game runs, as the capture rules need it.
struct CaptureEnv {
    DevicePlatform ePlatform = DevicePlatform::Desktop;
    int iMarket = 0;                  // 0 Google Play, 1 ONE store, 2 App Store
    int iAndroidSDK = 0;              // 0 off Android
    bool bInEditor = false;           // inside the authoring tool: capture does nothing
    std::string sPersistentDataPath;  // the application's persistent data folder
};

/// What the picture and GIF buttons do before capturing.
enum class CaptureGate {
    Nothing,   // inside the authoring tool
    GoAhead,
    Refuse,    // ask for the permission and tell the player; they tap again once granted
};
/// `checkPermission` is asked only when the rule needs it.
CaptureGate CaptureButtonGate(const CaptureEnv& env, const std::function<pw::GalleryPermission()>& checkPermission);

/// Where the bytes of a finished picture or GIF go; a plan may use several routes.
struct SavePlan {
    std::string sFileFolder;         // written directly as <folder>/<name><ext> (created when missing)
    bool bMediaScan = false;         // announce the written file to the media scanner
    bool bNativeBridge = false;      // handed to the native plug-in as <name><ext> and the bytes
    bool bGallery = false;           // saved by the gallery plug-in ...
    std::string sGalleryFolder;      // ... into this folder (desktop) or album (iOS)
    GalleryPlace place;              // where the player finds it, as the completion message says
};
SavePlan PictureSavePlan(const CaptureEnv& env);
SavePlan MovieSavePlan(const CaptureEnv& env);

/// The external storage root: the persistent data path before its first "/Android" (all of it
/// when it has none).
std::string ExternalStorageRoot(std::string_view sPersistentDataPath);

/// The GIF save progress as shown: ceil(p * 100) and " %", p limited to 0..1.
std::string ProgressText(float fProgress);

/// The GIF overlay shows one figure over the whole wait, never going back: recording takes it
/// from 0 to kMovieRecordShare (seconds recorded of the duration), encoding the rest of the way.
constexpr float kMovieRecordShare = 0.8f;
float MovieRecordingProgress(float fSeconds, float fDuration);
float MovieEncodingProgress(float fEncoded);

/// The share text: the hashtag of the language, a line break and the store link of the flavour.
std::string ShareText(int iLanguage, int iMarket, const MessageTable& messages);
