// SPDX-License-Identifier: MIT
#pragma once
// What the scene message window asks of the editor it sits in: the accepted actions, run once the
// window is hidden, and the banner. The save-slot actions belong to the save/load window.

class SceneInfoHost {
public:
    virtual ~SceneInfoHost() = default;
    virtual void Init() = 0;
    virtual void Exit() = 0;
    virtual void DeleteAllItems() = 0;
    virtual void AvatarAddEdit() = 0;
    virtual void AvatarDelete() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    /// The save/load window is open (closing a message then leaves the banner hidden).
    virtual bool IsSaveLoadOpen() const = 0;
};

/// The save/load window's side of its two confirmations (delete a saved scene, save over one).
class SaveSlotActions {
public:
    virtual ~SaveSlotActions() = default;
    virtual void DeleteData(int iSlot) = 0;
    virtual void SaveData(int iSlot) = 0;
};
