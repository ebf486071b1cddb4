// SPDX-License-Identifier: MIT
#pragma once
// Joins the save/load window to this editor: it answers the window's questions about the scene
// (placed nodes, mirror flags, avatar records, catalogue codes), rebuilds a stored scene through
// the editor's placement operations, routes the window's messages to the message window and
// hands the message window's two save-slot confirmations back to the save/load window.

#include <array>
#include <string>
#include <vector>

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
    std::vector<pw::Node*> GetList(int iCategory) override;
    bool GetListM(int iCategory, int i) override;
    SavedAvatarColumns GetListAvatarInfo(int i) override;
    int GetBackgroundIndex() override;
    SceneTransforms GetTransforms() override;
    void InitMultiItems() override;
    void AddListM(int iCategory, bool bMirror) override;
    void LoadAvatar(const SSaveData& record, int i) override;
    void LoadMultiItem(int iCategory, int iIndex, int iX, int iY, const std::string& sText) override;
    void ChangeAvatarName() override;
    void ApplyTransforms(const SceneTransforms& t) override;
    void LoadChangeItemsName(int iCategory) override;
    void ApplyBackground(int iIndex) override;
    void SelectedItem() override;
    const std::vector<std::string>& CatalogueCodes(int iCategory) override;
    void CapturePosition(int iFlag) override;
    void ExitSaveLoad() override;
    bool GetSaveLoad() override;
    bool MessageShowing() override;
    void PlayClick() override;
    void FailedSearch() override;
    void LoadEmpty() override;
    void LoadFailed() override;
    void SaveFailed() override;
    void DeleteFailed() override;
    void SaveOverwrite(int iSlot) override;
    void DeleteSave(int iSlot) override;
    bool GetEyeColorBugFix() override;
    void SetEyeColorBugFix(bool b) override;
    int GetCurrentSceneData() override;
    void SetCurrentSceneData(int i) override;

    // SaveSlotActions: the accepted confirmations.
    void DeleteData(int iSlot) override;
    void SaveData(int iSlot) override;

    static void Bind(pw::Binder<SceneStorageLink>& b);

private:
    std::array<std::vector<std::string>, 5> m_codes;
    std::array<bool, 5> m_codesRead{};
};
