// SPDX-License-Identifier: MIT
#pragma once
// The scene save slots and their window. Storage: every "SceneData" + n is read once into a cache
// when the scene editor opens; saving has the editor write its scene into the working SSaveData,
// stores its Base64 text and a thumbnail, and flushes; loading decodes a slot's record and hands
// it to the editor to rebuild. Window: three slot positions per page (number, title, thumbnail
// and the save, load and delete buttons), paging and a page field. The editor is reached
// through SaveLoadHost only: a save goes from the tap to the store without leaving this folder
// but for the one call that writes the scene into the record.

#include <string>
#include <vector>

#include "platform/screen/binder.h"
#include "platform/screen/controller.h"
#include "storage/s_save_data.h"
#include "storage/save_load_host.h"
#include "storage/scene_slots.h"
#include "storage/thumbnail.h"

class SaveLoadWindow;

class SSaveLoadController final : public pw::Controller {
public:
    // The window's nodes.
    pw::NodeRef GO_SaveLoad;
    pw::NodeRef IF_Page;
    std::vector<pw::NodeRef> Txt_Data;        // "Txt_Data0".."2": number labels
    std::vector<pw::NodeRef> IF_Title;        // "IF_Title0".."2": title fields
    std::vector<pw::NodeRef> GO_ScreenShot;   // "GO_ScreenShot0".."2": thumbnails
    /// The thumbnail camera: its node's world position is the centre of what it sees; it draws
    /// the tree the editor names (SaveLoadHost::ThumbnailScene).
    pw::NodeRef C_Camera;

    int iSavePageMax = SceneSlots::iSavePageMax;
    int iSlotMax = SceneSlots::iSlotMax;
    int iSaveDataMax = SceneSlots::iSaveDataMax;
    int iCapturedWidth = Thumbnail::iCapturedWidth;
    int iCapturedHeight = Thumbnail::iCapturedHeight;
    int iCurrentPage = 0;
    int iSlot1 = 0, iSlot2 = 1, iSlot3 = 2;
    int iCurrentSceneData = 0;

    /// Every slot's "SceneData" text: "empty" when free. A used slot's text is read from the store
    /// when it is first loaded (empty until then), so a full store is not held in memory.
    std::vector<std::string> sSaveScene;
    SSaveData SSD_Data;                     // the working record

    void start() override;
    /// A tap into the page field starts a new number (as a field that selects its text would).
    void onFrame(const pw::FrameTime& t) override;
    /// The mouse wheel over the open window turns its pages.
    void TurnPagesByWheel();

    // Storage.
    /// Stores the scene into slot iCurrentSceneData and shows it at position p. The thumbnail,
    /// the record and the window's current slot are flushed together; when the store cannot be
    /// written the slot keeps what it had and the player is told.
    void SaveData(int iPosition);
    /// Frees the slot at position p of the page (its title and thumbnail too) and flushes.
    void DeleteData(int iPosition);
    /// Restores the scene of the slot at position p; a free slot is refused with LoadEmpty, one
    /// that cannot be decoded with LoadFailed, leaving the scene on screen and the slot as they are.
    void OnClickLoad(int iPosition);

    // Window.
    void InitSaveLoad();
    void OnClickNext();
    void OnClickBefore();
    void CallbackSearchPage();
    void OnClickSave(int iPosition);
    void OnClickDelete(int iPosition);
    void CallbackEnterTitle(int iPosition);

    // Thumbnails.
    /// Draws the scene off screen, shrinks it and stores it under "SceneImage" + iCurrentSceneData
    /// (pending until the save's flush). False when nothing could be drawn; the slot then has none.
    bool CaptureImage();
    /// Shows slot n at position p: thumbnail hidden for a free slot, a plain placeholder for one
    /// whose picture cannot be decoded.
    void ShowSlot(int iPosition, int n);

    bool SlotFree(int n) const { return sSaveScene[std::size_t(n)] == SceneSlots::kEmpty; }
    /// The stored text of used slot n (read once); "" for a text too long to be a scene.
    const std::string& SceneText(int n);
    /// The slot at position p of the page, or -1 for another position.
    int SlotAt(int iPosition) const;
    /// A record's text is one this editor can rebuild: decodable, and every count within the
    /// editor's limits (5 avatars, 150 objects of each kind).
    static pw::Result<SSaveData> DecodeScene(const std::string& text);

    static void Bind(pw::Binder<SSaveLoadController>& b);

private:
    SaveLoadHost* Host();
    SaveLoadWindow* Window();
    void RefreshPage();
    void SetPage(int iPage);
    /// The working record emptied of the last save's entries, then the editor's scene written in.
    void FillRecord();
    /// Commits pending writes; on failure puts the given keys back to what they held.
    bool FlushOrRestore(int n, const std::string& sOldScene, const std::optional<std::string>& sOldImage, bool bOldSceneStored);

    SaveLoadHost* m_host = nullptr;
    bool m_pageFocused = false;
    float m_fWheelPages = 0;   // wheel notches towards the next page not yet turned
};

/// A stored title as the field shows it: whole, unless it is longer than a title can be typed
/// (kTitleMaxLength characters), then its first kTitleMaxLength characters.
std::string TitleAsShown(std::string stored);
