// SPDX-License-Identifier: MIT
#pragma once
// Joins the save/load window to this editor: the scene written into a record and rebuilt from
// one by the editor itself, the tree its thumbnail is drawn from, the window's messages routed to
// the message window, and the message window's two save-slot confirmations handed back to the
// save/load window.

#include "platform/screen/binder.h"
#include "platform/screen/controller.h"
#include "scene/scene_info_host.h"
#include "storage/save_load_host.h"

class SceneController;
class SInfoController;
class SoundsController;
class SSaveLoadController;

class SceneStorageLink final : public pw::Controller, public SaveLoadHost, public SaveSlotActions {
public:
    SceneController* SC_Controller = nullptr;
    SInfoController* SI_Controller = nullptr;
    SoundsController* SC_Sounds = nullptr;
    SSaveLoadController* SL_Controller = nullptr;

    void awake() override;

    // SaveLoadHost.
    void RecordScene(SSaveData& record) override;
    void RebuildScene(const SSaveData& record) override;
    pw::Node* ThumbnailScene() override;
    void Tell(SaveLoadMessage message, int iPosition) override;
    bool MessageShowing() override;
    void PlayClick() override;
    void CapturePosition(int iFlag) override;
    void ExitSaveLoad() override;
    bool GetSaveLoad() override;
    bool GetEyeColorBugFix() override;
    void SetEyeColorBugFix(bool b) override;
    int GetCurrentSceneData() override;
    void SetCurrentSceneData(int i) override;

    // SaveSlotActions: the accepted confirmations.
    void DeleteData(int iSlot) override;
    void SaveData(int iSlot) override;

    static void Bind(pw::Binder<SceneStorageLink>& b);
};
