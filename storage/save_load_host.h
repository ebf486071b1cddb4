// SPDX-License-Identifier: MIT
#pragma once
// What the save/load window needs from the scene editor it sits in. The editor side implements
// it; storage only sees placed nodes, mirror flags, catalogue codes and a few window hooks, so it
// never depends on the editor's classes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/nrbf_types.h"
#include "storage/record_layout.h"
#include "storage/scene_transform.h"

namespace pw { class Node; }
struct SSaveData;

/// One avatar of the scene as the scene record stores it: its 20 part codes, 3 colour indices,
/// 20 part mirror flags and 6 layer values, in the record's member order.
struct SavedAvatarColumns {
    std::array<NullableString, kAvatarPartCount> parts;
    std::array<int32_t, kAvatarColorCount> colors{};
    std::array<bool, kAvatarPartCount> mirrors{};
    std::array<int32_t, kAvatarLayerSwitchCount> layers{};
};

class SaveLoadHost {
public:
    virtual ~SaveLoadHost() = default;

    // Reading the scene (in list order). Categories: 0 avatars, 1 items, 2 pets, 3 bubbles, 4 letters.
    virtual std::vector<pw::Node*> GetList(int iCategory) = 0;
    virtual bool GetListM(int iCategory, int i) = 0;
    virtual SavedAvatarColumns GetListAvatarInfo(int i) = 0;
    virtual int GetBackgroundIndex() = 0;
    /// Sizes and turns of the placed nodes, stored beside the record under "SceneTransform" + slot.
    virtual SceneTransforms GetTransforms() = 0;

    // Rebuilding it.
    virtual void InitMultiItems() = 0;
    virtual void AddListM(int iCategory, bool bMirror) = 0;
    virtual void LoadAvatar(const SSaveData& record, int i) = 0;
    virtual void LoadMultiItem(int iCategory, int iIndex, int iX, int iY, const std::string& sText) = 0;
    virtual void ChangeAvatarName() = 0;
    virtual void LoadChangeItemsName(int iCategory) = 0;
    virtual void ApplyBackground(int iIndex) = 0;
    /// Once a stored scene is placed: the sizes and turns kept beside it (identities when none fit).
    virtual void ApplyTransforms(const SceneTransforms& t) = 0;
    virtual void SelectedItem() = 0;
    /// The catalogue codes of object category 1..4, in catalogue order.
    virtual const std::vector<std::string>& CatalogueCodes(int iCategory) = 0;

    // The window.
    virtual void CapturePosition(int iFlag) = 0;
    virtual void ExitSaveLoad() = 0;
    virtual bool GetSaveLoad() = 0;
    virtual bool MessageShowing() = 0;
    virtual void PlayClick() = 0;

    // Messages of the editor's message window.
    virtual void FailedSearch() = 0;
    virtual void LoadEmpty() = 0;
    virtual void LoadFailed() = 0;
    virtual void SaveFailed() = 0;
    /// A delete the store would not keep: the scene is still there.
    virtual void DeleteFailed() = 0;
    virtual void SaveOverwrite(int iSlot) = 0;
    virtual void DeleteSave(int iSlot) = 0;

    // Values the global state keeps.
    virtual bool GetEyeColorBugFix() = 0;
    virtual void SetEyeColorBugFix(bool b) = 0;
    virtual int GetCurrentSceneData() = 0;
    virtual void SetCurrentSceneData(int i) = 0;
};
