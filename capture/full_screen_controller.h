// SPDX-License-Identifier: MIT
#pragma once
// The scene editor's full-screen view (template "Prefab/FullScreenView" on "04.Scene"): the
// composed scene alone, with the picture, GIF and share buttons and the cancel button. It takes
// PNG pictures and four-second GIFs into the gallery and shares a screenshot with a short text.
// It reaches the editor only through the editor's public state and operations (fold state,
// tool buttons, banner, layers).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_rules.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"
#include "platform/time/routine.h"

class PermissionCheck;
class SceneController;
class SInfoController;
class Singleton;
class SoundsController;

class FullScreenController final : public pw::Controller {
public:
    SceneController* SC_Controller = nullptr;
    SoundsController* SC_Sounds = nullptr;
    SInfoController* SI_Controller = nullptr;
    PermissionCheck* PC_Android = nullptr;
    pw::NodeRef GO_ButtonPicture;
    pw::NodeRef GO_ButtonMovie;
    pw::NodeRef GO_ButtonShare;
    pw::NodeRef GO_Flash;
    pw::NodeRef GO_RecordingBackground;
    pw::NodeRef GO_Recording;
    pw::NodeRef Txt_Recording;
    pw::NodeRef Txt_Progress;

    bool bPicture = false;   // a picture is being taken
    bool bMovie = false;     // a GIF is being recorded or saved
    std::string sMovieName;  // the GIF's name: local time at the end of recording
    std::string sMovieFolder;
    int iMovieId = 0;
    float fMovieProgress = -1;   // the overlay's figure (0..1), recording and encoding together

    /// Where the game runs: CaptureOptions::SimulatedEnv of this engine, else this desktop build
    /// with the run's store flavour and SDK level.
    CaptureEnv Env() const;
    /// Where the completion message says the file went: on a desktop, the folder as its file
    /// manager shows it (the gallery knows: "Pictures/Pomwick/Pictures"), else the plan's place.
    GalleryPlace PlaceShown(const SavePlan& plan) const;

    void start() override;
    void teardown() override;

    // The view.
    void OnClickFullScreen();
    void CallbackFullScreen();
    void OnClickFullScreenCancel();
    void CallbackFullScreenCancel();

    // Pictures.
    void OnClickPicture();
    void ProcessPicture();
    pw::Routine TakePicture(SavePlan plan);
    /// sError empty: saved.
    void FinishPicture(std::string sError);

    // GIFs.
    void OnClickMovie();
    void ProcessMovie();
    void CallbackProcessMovie();
    void CallbackFileSaved(int iId, const std::string& sPath);
    /// Shows the overlay's figure, unless it would go back.
    void ShowMovieProgress(float fProgress);
    /// A GIF that could not be made or stored: the player is told, the view comes back.
    void MovieFailed(const std::string& sWhy);
    /// Either way: the overlay goes and the view's buttons come back.
    void EndMovie();

    // Sharing.
    void OnClickShare();
    void ProcessShare();
    pw::Routine ShareRoutine();
    void OnScreenshotTakenDelegate();

    /// A capture in progress keeps the view (cancel button and Back key).
    bool CaptureRunning() const { return bPicture || bMovie; }
    void ShowCaptureButtons(bool bShow);
    /// The cancel button, while the view is on.
    void ShowCancel();

    static void Bind(pw::Binder<FullScreenController>& b);

private:
    /// The picture and GIF buttons' permission rule; true when the capture may go ahead.
    bool CaptureAllowed();
    /// Bytes of a finished picture or GIF to where the plan says; "" when every route worked.
    std::string Store(const SavePlan& plan, const std::string& sName, const std::string& sExtension,
                      const std::vector<std::uint8_t>& bytes);
    void MoveLayers(float fY, bool bEnter);

    int iScreenshotHandler = 0;
};
