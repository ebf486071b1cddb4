// SPDX-License-Identifier: MIT
// Sharing from the full-screen view: a screenshot of the scene as drawn and a short text with
// the hashtag and the store link, handed to the share kit.
#include "capture/full_screen_controller.h"

#include "core/message_table.h"
#include "core/build_settings.h"
#include "core/singleton.h"
#include "platform/screen/services.h"
#include "platform/services/share_kit.h"
#include "scene/scene_controller.h"

void FullScreenController::OnClickShare() { ProcessShare(); }

void FullScreenController::ProcessShare() {
    if (!SC_Controller->GetFullScreen() || CaptureRunning() || iScreenshotHandler) return;
    ShowCaptureButtons(false);
    // The shared picture is the scene alone; the cancel button comes back once it is taken.
    SC_Controller->ShowFullScreenCancel(false);
    startRoutine(ShareRoutine());
}

pw::Routine FullScreenController::ShareRoutine() {
    co_await pw::WaitSeconds{0.1f};
    pw::ShareKit* kit = services().shareKit;
    if (!kit) {
        ShowCancel();
        if (SC_Controller->GetFullScreen()) ShowCaptureButtons(true);
        co_return;
    }
    iScreenshotHandler = kit->addScreenshotHandler([this](const pw::Image&) { OnScreenshotTakenDelegate(); });
    kit->takeScreenshot();
}



void FullScreenController::OnScreenshotTakenDelegate() {
    pw::ShareKit* kit = services().shareKit;
    if (!kit) return;
    int lang = Singleton::instance ? Singleton::instance->GetLanguage() : 0;
    std::string sText = ShareText(lang, Env().iMarket, MessageTable::Shared(resources()));
    // In the language chosen now, which may have changed since the editor opened.
    kit->setNoticeTexts({MessageTable::Text(resources(), "InfoShareNotice", lang),
                         MessageTable::Text(resources(), "InfoShareFailed", lang),
                         MessageTable::Text(resources(), "InfoShareDownloaded", lang)});
    // The kit's cream card and plum ink, as on every window of the game.
    kit->setNoticeLook({resources().picture("Atlas/UI:Panel"), pw::Color{0x6B / 255.f, 0x4A / 255.f, 0x7A / 255.f, 1}});
    kit->removeScreenshotHandler(iScreenshotHandler);
    iScreenshotHandler = 0;
    // Taken without them; from the next frame on they show again. The share has finished once
    // the kit returns (the desktop kit stores the picture and copies the text at once), so the
    // view gets its capture buttons back as after a picture and can share again.
    ShowCancel();
    kit->shareScreenshot(sText, pw::ShareType::Native);
    if (SC_Controller->GetFullScreen() && !CaptureRunning()) ShowCaptureButtons(true);
}
