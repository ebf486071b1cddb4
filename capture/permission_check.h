// SPDX-License-Identifier: MIT
#pragma once
// The bridge to the game's native Android plug-in: it saves media into the shared "Pictures"
// collection on Android 10 and later, and sends its answers back by the callbacks' names. Off
// Android, and in the App Store flavour, there is no plug-in and every call does nothing. The
// plug-in is found through CaptureOptions::PluginFinder of the engine.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen/binder.h"
#include "platform/screen/controller.h"
#include "platform/services/native_plugin.h"

class PermissionCheck final : public pw::Controller {
public:
    static constexpr const char* kClassName = "com.tovarin.plugin.PermissionCheck";

    std::unique_ptr<pw::NativeClass> PluginClass;
    std::unique_ptr<pw::NativeObject> AndroidCall;

    void awake() override;
    void teardown() override;

    void SaveImageAndroid(const std::string& sFileName, const std::vector<std::uint8_t>& bytes);
    void CheckPermission(int iFlag);
    void SendShare(const std::string& sImagePath, const std::string& sText);
    void CheckAndroidSDK();
    /// Tells the media scanner about a file written directly (Android 9 and earlier): a broadcast
    /// "android.intent.action.MEDIA_SCANNER_SCAN_FILE" with "file://" + path, sent by the current
    /// activity. Any failure is ignored: the file is there either way.
    void AnnounceMediaFile(const std::string& sPath);

    // The plug-in's answers: back into the scene editor's capture.
    void CallbackPicture(const std::string& sFlag);
    void CallbackMoive(const std::string& sFlag);
    void CallbackShare(const std::string& sFlag);

    static void Bind(pw::Binder<PermissionCheck>&) {}

private:
    void Call(const char* sMethod, std::vector<pw::NativeArg> args);
};
