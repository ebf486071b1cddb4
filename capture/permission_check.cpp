// SPDX-License-Identifier: MIT
#include "capture/permission_check.h"

#include "capture/full_screen_controller.h"
#include "capture/capture_options.h"
#include "core/core_options.h"
#include "platform/screen/game_context.h"
#include "platform/screen/screen_manager.h"

namespace {

// The full-screen view of this screen, which the plug-in's answers go back to.
FullScreenController* Capture(pw::ScreenManager& screens) {
    FullScreenController* found = nullptr;
    if (pw::Node* root = screens.root())
        root->visit([&](pw::Node& n) {
            // The visit goes on after a hit, so the test on found keeps the first view in tree
            // order. Nodes about to be destroyed are passed over, so an answer is not handed to a
            // view that is on its way out.
            if (!found && !n.pendingDestroy()) found = n.behaviour<FullScreenController>();
        });
    return found;
}

} // namespace

void PermissionCheck::awake() {
    // The App Store flavour has no Android plug-in; the desktop has no plug-ins at all.
    const auto& finder = pw::gameOptions<CaptureOptions>(services()).PluginFinder;
    // Returning here leaves AndroidCall null, and that alone turns every later Call into a no-op.
    if (StoreFlavour(services()) == 2 || !finder) return;
    PluginClass = finder(kClassName);
    if (PluginClass) AndroidCall = PluginClass->callStaticObject("instance");
}

void PermissionCheck::teardown() {
    // The object goes before the class it was obtained from.
    AndroidCall.reset();
    PluginClass.reset();
}

void PermissionCheck::Call(const char* sMethod, std::vector<pw::NativeArg> args) {
    if (AndroidCall) AndroidCall->call(sMethod, std::move(args));
}

void PermissionCheck::SaveImageAndroid(const std::string& sFileName, const std::vector<std::uint8_t>& bytes) {
    Call("SaveImageAndroid", {sFileName, bytes});
}

void PermissionCheck::CheckPermission(int iFlag) { Call("CheckWriteExternalStorage", {iFlag}); }

void PermissionCheck::SendShare(const std::string& sImagePath, const std::string& sText) {
    Call("SendShare", {sImagePath, sText});
}

void PermissionCheck::CheckAndroidSDK() { Call("CheckAndroidSDK", {}); }

void PermissionCheck::AnnounceMediaFile(const std::string& sPath) {
    // Looks the activity up by itself instead of going through Call, so it depends on the finder
    // alone and not on PluginClass or AndroidCall. A null at any step ends it quietly.
    const auto& finder = pw::gameOptions<CaptureOptions>(services()).PluginFinder;
    if (!finder) return;
    auto activityClass = finder("android.app.Activity");
    auto activity = activityClass ? activityClass->callStaticObject("currentActivity") : nullptr;
    if (activity)
        activity->call("sendBroadcast", {std::string("android.intent.action.MEDIA_SCANNER_SCAN_FILE"), "file://" + sPath});
}

void PermissionCheck::CallbackPicture(const std::string&) {
    // The view is looked up when the answer arrives, since the screen may have changed after the
    // request. Without one the answer is dropped, and its text is not read.
    if (FullScreenController* c = Capture(screens())) c->ProcessPicture();
}

void PermissionCheck::CallbackMoive(const std::string&) {
    if (FullScreenController* c = Capture(screens())) c->ProcessMovie();
}

void PermissionCheck::CallbackShare(const std::string&) {
    // ProcessShare tests the full-screen state again, so a late answer starts nothing once the
    // view was left.
    if (FullScreenController* c = Capture(screens())) c->ProcessShare();
}
