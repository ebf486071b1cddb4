// SPDX-License-Identifier: MIT
// GIFs of the full-screen view: four seconds recorded, encoded by the GIF recorder with its
// progress shown, then stored where the completion message says. A GIF that cannot be made or
// stored tells the player so and gives the view back.
#include "capture/full_screen_controller.h"

#include <system_error>

#include "core/message_table.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/base/log.h"
#include "platform/device/timestamp.h"
#include "platform/image/file_bytes.h"
#include "platform/screen/services.h"
#include "platform/services/gif_recorder.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"

void FullScreenController::OnClickMovie() {
    if (CaptureRunning()) return;
    if (CaptureAllowed()) ProcessMovie();
}

void FullScreenController::ProcessMovie() {
    if (CaptureRunning() || !SC_Controller->GetFullScreen()) return;
    SC_Sounds->PlayClick();
    bMovie = true;
    SC_Controller->SetTakingPicture(true);
    ShowCaptureButtons(false);
    SC_Controller->ShowFullScreenCancel(false);
    for (const pw::NodeRef& n : {GO_RecordingBackground, GO_Recording})
        if (n) n->setActive(true);
    int lang = Singleton::instance ? Singleton::instance->GetLanguage() : 0;
    if (Txt_Recording && Txt_Recording->label()) Txt_Recording->label()->setText(MessageTable::Text(resources(), "GifWaiting", lang));
    fMovieProgress = -1;
    ShowMovieProgress(0);
    pw::GifRecorder* rec = services().gifRecorder;
    if (!rec) return MovieFailed("no GIF recorder");
    // The four seconds of recording move the figure too: the player sees the wait going on.
    float fDuration = rec->recordSettings().durationSeconds;
    iMovieId = rec->startRecording([this, fDuration](int, float fSeconds) { ShowMovieProgress(MovieRecordingProgress(fSeconds, fDuration)); },
                                   [this](int) { CallbackProcessMovie(); }, true);
    if (iMovieId == 0) MovieFailed("the GIF recorder is busy");
}

void FullScreenController::CallbackProcessMovie() {
    pw::GifRecorder* rec = services().gifRecorder;
    if (!bMovie || !rec) return;
    sMovieName = pw::timestampName(device().now());
    pw::GifSaveCallbacks callbacks;
    callbacks.onSaveProgress = [this](int, float p) { ShowMovieProgress(MovieEncodingProgress(p)); };
    callbacks.onFileSaved = [this](int id, const std::string& path) { CallbackFileSaved(id, path); };
    callbacks.onFailed = [this](int, const std::string& why) { MovieFailed(why); };
    rec->stopAndSave(std::move(callbacks), {});
}

void FullScreenController::ShowMovieProgress(float fProgress) {
    // Never backwards: a late recording report after encoding began changes nothing.
    if (fProgress <= fMovieProgress) return;
    fMovieProgress = fProgress;
    if (Txt_Progress && Txt_Progress->label()) Txt_Progress->label()->setText(ProgressText(fProgress));
}

void FullScreenController::CallbackFileSaved(int, const std::string& sPath) {
    if (pw::GifRecorder* rec = services().gifRecorder) rec->clear();
    auto bytes = pw::readFileBytes(sPath);
    if (!bytes) return MovieFailed(bytes.error());
    const SavePlan plan = MovieSavePlan(Env());
    std::string sError = Store(plan, sMovieName, ".gif", *bytes);
    // The recorder's own file was only the way here; kept, every GIF would fill the data folder.
    std::error_code ignored;
    std::filesystem::remove(sPath, ignored);
    if (!sError.empty()) return MovieFailed(sError);
    EndMovie();
    SI_Controller->CompleteMovie(PlaceShown(plan));
}

void FullScreenController::MovieFailed(const std::string& sWhy) {
    pw::logWarning("GIF: " + sWhy);
    if (pw::GifRecorder* rec = services().gifRecorder) rec->clear();
    // The view is restored before the player is told, the same order as after a success.
    EndMovie();
    SI_Controller->MovieFail();
}

void FullScreenController::EndMovie() {
    bMovie = false;
    SC_Controller->SetTakingPicture(bPicture);
    ShowCaptureButtons(true);
    ShowCancel();
    for (const pw::NodeRef& n : {GO_RecordingBackground, GO_Recording})
        if (n) n->setActive(false);
}
