// SPDX-License-Identifier: MIT
// Pictures of the full-screen view: a white flash and the camera sound, the whole screen as a PNG
// named by the local time, stored where the completion message says.
#include "capture/full_screen_controller.h"

#include <memory>
#include <optional>
#include <system_error>

#include "capture/permission_check.h"
#include "core/sounds_controller.h"
#include "platform/base/log.h"
#include "platform/device/timestamp.h"
#include "platform/image/file_bytes.h"
#include "platform/image/png_codec.h"
#include "platform/services/frame_grabber.h"
#include "platform/screen/services.h"
#include "platform/services/gallery.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"

// Takes a picture from the tap to the message. The tap passes the permission rule, ProcessPicture
// marks the capture as running and clears the view, and the TakePicture routine waits out the
// flash, grabs a frame, encodes it and hands it to Store. FinishPicture ends each run, failed or
// not, by giving the buttons back. Store also serves the GIF code, so its routes follow the plan
// alone.
void FullScreenController::OnClickPicture() {
    if (CaptureRunning()) return;
    if (CaptureAllowed()) ProcessPicture();
}

void FullScreenController::ProcessPicture() {
    // Tested here as well as in the click handler, since this method can be called without it.
    if (CaptureRunning() || !SC_Controller->GetFullScreen()) return;
    // Stays set until FinishPicture, so further taps on picture or GIF are ignored meanwhile.
    bPicture = true;
    SC_Controller->SetTakingPicture(true);
    SC_Sounds->PlayCamera();
    if (GO_Flash) GO_Flash->setActive(true);
    ShowCaptureButtons(false);
    // The picture is the scene alone.
    SC_Controller->ShowFullScreenCancel(false);
    // The routine takes the plan by value: it outlives this call, and a reference to the temporary
    // would dangle after the first wait.
    startRoutine(TakePicture(PictureSavePlan(Env())));
}

std::string FullScreenController::Store(const SavePlan& plan, const std::string& sName, const std::string& sExtension,
                                        const std::vector<std::uint8_t>& bytes) {
    std::string error;
    // Every failure is logged, but only the first is returned. A failed route does not stop the
    // ones after it.
    auto note = [&error](const std::string& why) {
        pw::logWarning("capture: " + why);
        if (error.empty()) error = why;
    };
    if (!plan.sFileFolder.empty()) {
        std::filesystem::path folder = plan.sFileFolder;
        std::error_code ec;
        // The error code is not read: a folder that could not be made shows up as the error of the
        // write below.
        std::filesystem::create_directories(folder, ec);
        std::filesystem::path path = folder / (sName + sExtension);
        if (pw::Status s = pw::writeFileBytes(path, bytes); !s) note(s.error());
        else if (plan.bMediaScan && PC_Android) PC_Android->AnnounceMediaFile(path.string());
    }
    if (plan.bNativeBridge) {
        if (PC_Android) PC_Android->SaveImageAndroid(sName + sExtension, bytes);
        else note("no native bridge on this screen");
    }
    if (plan.bGallery) {
        pw::Gallery* g = services().gallery;
        std::error_code ec;
        // Only an absolute folder is created here, as in the movie plan for Android below SDK 29;
        // a relative folder or an album name is left to the gallery.
        if (std::filesystem::path(plan.sGalleryFolder).is_absolute()) std::filesystem::create_directories(plan.sGalleryFolder, ec);
        if (!g) note("no gallery");
        else if (auto saved = g->saveBytes(bytes, plan.sGalleryFolder, sName, sExtension, true); !saved) note(saved.error());
    }
    return error;
}

pw::Routine FullScreenController::TakePicture(SavePlan plan) {
    if (GO_Flash && GO_Flash->picture()) GO_Flash->picture()->tint = {1, 1, 1, 1};
    co_await pw::WaitSeconds{0.05f};
    if (GO_Flash) GO_Flash->setActive(false);
    // This frame, once drawn: the flash is gone from it.
    auto screen = std::make_shared<std::optional<pw::Image>>();
    pw::FrameGrabber* grabber = services().frameGrabber;
    // The callback holds its own share of the slot, so it can still write there if the routine is
    // gone by then.
    if (grabber) grabber->grab([screen](const pw::Image& i) { *screen = i; });
    // The wait's test holds plain pointers: GCC 12 destroys a co_await operand's captured
    // shared_ptr twice.
    std::optional<pw::Image>* slot = screen.get();
    // The plain pointer stays valid because the routine's own screen variable keeps the slot alive
    // across the wait. Without a grabber the wait ends at once, and the empty slot becomes
    // "nothing was drawn".
    co_await pw::WaitUntil{[slot, grabber] { return !grabber || slot->has_value(); }};

    std::string sName = pw::timestampName(device().now());
    std::string sError;
    {
        auto png = !*screen || (*screen)->empty() ? pw::Result<std::vector<std::uint8_t>>(pw::fail("nothing was drawn"))
                                                  : pw::encodePng(**screen, pw::PngCompression::Fast);
        screen->reset();   // the pixels go as soon as they are encoded
        if (!png) sError = png.error();
        else sError = Store(plan, sName, ".png", *png);
    }
    // The buttons stay hidden and bPicture stays set for this second too, after a failure as well.
    co_await pw::WaitSeconds{1.0f};
    FinishPicture(sError);
}

GalleryPlace FullScreenController::PlaceShown(const SavePlan& plan) const {
    GalleryPlace place = plan.place;
    const pw::Gallery* g = services().gallery;
    // Only a desktop folder gets the gallery's wording; albums and Android places keep the plan's
    // name.
    if (Env().ePlatform == DevicePlatform::Desktop && plan.bGallery && !place.bAlbum && g)
        place.sName = g->placeShown(plan.sGalleryFolder);
    return place;
}

void FullScreenController::FinishPicture(std::string sError) {
    bPicture = false;
    // Passes bMovie rather than false, so the editor's state stays on if a GIF is still running;
    // EndMovie does the same with bPicture.
    SC_Controller->SetTakingPicture(bMovie);
    ShowCaptureButtons(true);
    ShowCancel();
    if (sError.empty()) SI_Controller->CompletePicture(PlaceShown(PictureSavePlan(Env())));
    else SI_Controller->FailedPicture();
}
