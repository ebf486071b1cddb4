// SPDX-License-Identifier: MIT
// The full-screen view: entering and leaving it, its Back key, and what it sets up when the
// scene editor opens.
#include "capture/full_screen_controller.h"

#include "capture/permission_check.h"
#include "capture/capture_options.h"
#include "core/core_options.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/device/device.h"
#include "platform/node/tween.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/services.h"
#include "platform/services/gif_recorder.h"
#include "platform/services/share_kit.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"

namespace {
// Local y of the scene's two layers in the full-screen view (the editor knows its own heights).
constexpr float kLayerYFullScreen = 90;
} // namespace

CaptureEnv FullScreenController::Env() const {
    if (const auto& simulated = pw::gameOptions<CaptureOptions>(services()).SimulatedEnv) return *simulated;
    const Singleton* s = Singleton::Of(services());
    CaptureEnv env;
    env.ePlatform = DevicePlatform::Desktop;
    env.iMarket = StoreFlavour(services());
    env.iAndroidSDK = s ? s->GetAndroidSDK() : 0;
    env.sPersistentDataPath = device().dataDir().string();
    return env;
}

void FullScreenController::start() {
    for (const pw::NodeRef& n : {GO_ButtonPicture, GO_ButtonMovie, GO_ButtonShare, GO_Flash, GO_RecordingBackground, GO_Recording})
        if (n) n->setActive(false);
    // The editor asks for the gallery permission and sets the recorder up when it opens; its
    // Back key leaves the view while nothing is being taken, unless a message takes the key.
    SC_Controller->SetCancelFullScreen([this] {
        if (!Singleton::instance || !Singleton::instance->GetShowInfoPopup()) OnClickFullScreenCancel();
    });
    // The recording overlay is drawn over the screen after the GIF's frame is taken, so the GIF
    // shows the scene, not the waiting text.
    if (pw::Node* over = services().overlay)
        for (const pw::NodeRef& n : {GO_RecordingBackground, GO_Recording})
            if (n) n->setParent(over);
}

void FullScreenController::teardown() {
    if (iScreenshotHandler && services().shareKit) services().shareKit->removeScreenshotHandler(iScreenshotHandler);
    iScreenshotHandler = 0;
    // A GIF still recording or saving belongs to this screen: its callbacks must not outlive it.
    if (bMovie && services().gifRecorder) services().gifRecorder->clear();
    // The overlay outlives the screen: what this screen put there goes with it.
    for (const pw::NodeRef& n : {GO_RecordingBackground, GO_Recording})
        if (n && services().overlay && n->parent() == services().overlay) n->detach().reset();
    GO_RecordingBackground = GO_Recording = Txt_Recording = Txt_Progress = nullptr;
}

void FullScreenController::ShowCaptureButtons(bool bShow) {
    for (const pw::NodeRef& n : {GO_ButtonPicture, GO_ButtonMovie, GO_ButtonShare})
        if (n) n->setActive(bShow);
}

void FullScreenController::MoveLayers(float fY, bool bEnter) {
    SC_Controller->MoveLayers(fY, [this, bEnter] { bEnter ? CallbackFullScreen() : CallbackFullScreenCancel(); });
}

void FullScreenController::OnClickFullScreen() {
    SceneController& sc = *SC_Controller;
    if (sc.GetFullScreen()) return;
    SC_Sounds->PlayClick();
    sc.StartFullScreen();
    ShowCaptureButtons(true);
    if (sc.GetMenuClothes() != 1) CallbackFullScreen();
    else MoveLayers(kLayerYFullScreen, true);
}

void FullScreenController::CallbackFullScreen() { ShowCancel(); }

void FullScreenController::ShowCancel() {
    // Not once the view was left (while the layers moved, say).
    if (SC_Controller->GetFullScreen()) SC_Controller->ShowFullScreenCancel(true);
}

void FullScreenController::OnClickFullScreenCancel() {
    SceneController& sc = *SC_Controller;
    if (!sc.GetFullScreen() || CaptureRunning()) return;
    SC_Sounds->PlayClick();
    ShowCaptureButtons(false);
    sc.EndFullScreen();
    if (sc.GetMenuClothes() == 1) MoveLayers(SceneController::kLayersUnfoldedY, false);
    else CallbackFullScreenCancel();
}

void FullScreenController::CallbackFullScreenCancel() {
    // Entered again while the layers moved back: the view stays.
    if (SC_Controller->GetFullScreen()) return;
    SC_Controller->ShowEditorControls();
}

bool FullScreenController::CaptureAllowed() {
    pw::Gallery* g = services().gallery;
    CaptureGate gate = CaptureButtonGate(Env(), [g] { return g ? g->checkPermission(true) : pw::GalleryPermission::Denied; });
    if (gate == CaptureGate::GoAhead) return true;
    if (gate == CaptureGate::Refuse) {
        if (g) g->requestPermission(false);
        SI_Controller->FailedPermission();
    }
    return false;
}

void FullScreenController::Bind(pw::Binder<FullScreenController>& b) {
    BIND_CONTROLLER(b, SC_Controller);
    BIND_CONTROLLER(b, SC_Sounds);
    BIND_CONTROLLER(b, SI_Controller);
    BIND_CONTROLLER(b, PC_Android);
    BIND_NODE(b, GO_ButtonPicture);
    BIND_NODE(b, GO_ButtonMovie);
    BIND_NODE(b, GO_ButtonShare);
    BIND_NODE(b, GO_Flash);
    BIND_NODE(b, GO_RecordingBackground);
    BIND_NODE(b, GO_Recording);
    BIND_NODE(b, Txt_Recording);
    BIND_NODE(b, Txt_Progress);
    BIND_HANDLER(b, OnClickFullScreen);
    BIND_HANDLER(b, OnClickFullScreenCancel);
    BIND_HANDLER(b, OnClickPicture);
    BIND_HANDLER(b, OnClickMovie);
    BIND_HANDLER(b, OnClickShare);
}
