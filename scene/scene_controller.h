// SPDX-License-Identifier: MIT
#pragma once
// The scene editor "04.Scene" ("Decorate Background"): the hub the game's Play leads to. It keeps
// one record per placed object (scene/scene_record.h) in one list per scene category, turns grid
// presses and strip taps into placed objects, applies the background, runs the begin and end of
// a press on a placed object, writes its scene into a stored record and rebuilds it from one, and
// frames
// the screen: category tabs, the avatar strip, the folding item menu, the tool buttons, the menu
// with its windows, the banner and the Back key.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/a_save_data.h"
#include "avatar/avatar_figure.h"
#include "avatar/avatar_figure_view.h"
#include "catalogue/catalogue_data.h"
#include "catalogue/item_grid_host.h"
#include "core/banner_host.h"
#include "platform/base/color.h"
#include "platform/base/vec.h"
#include "platform/node/node_ref.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"
#include "platform/screen/resources.h"
#include "scene/avatar_slot_reader.h"
#include "scene/avatar_strip_rules.h"
#include "scene/scene_categories.h"
#include "scene/scene_info_host.h"
#include "scene/scene_record.h"

namespace pw { class ControllerRegistry; }

class DragDropController;
class Singleton;
class SInfoController;
class SoundsController;
class SSaveLoadController;

class SceneController final : public pw::Controller, public BannerHost, public ItemGridHost, public SceneInfoHost {
public:
    void awake() override;
    void start() override;
    void onFrame(const pw::FrameTime& t) override;
    void teardown() override;

    // Menu and windows (buttons).
    void OnClickMenu();
    void OnClickInit();
    void OnClickSaveLoad();
    void OnClickSetting();
    void OnClickTutorial();
    void OnClickMoreApps();
    void OnClickExit();
    bool GetMenu() const { return bMenu; }
    // Tools (buttons).
    void OnClickToggleMenu();
    void CallbackToggleMenu();
    void OnClickMirror();
    void OnClickDelete();
    /// Category tab: shows that category's grid, or the avatar strip for tab 0.
    void OnClickCategory(int iClickedCategory);
    int GetCurrentCategory() const { return iCurrentCategory; }
    bool GetMirrorToggle() const { return bMirrorToggle; }
    /// Fold state of the item menu: 1 unfolded, 2 folding, 0 folded, 3 unfolding.
    int GetMenuClothes() const { return iMenuClothes; }

    // Called by the message window after a confirmation, once it is hidden.
    void Init() override;
    void Exit() override;
    void DeleteAllItems() override;
    void AvatarAddEdit() override;
    void AvatarDelete() override;
    bool IsSaveLoadOpen() const override { return bSaveLoad; }
    // The save/load window (scene_save_load.cpp).
    /// The scene's layers at the folded height (1) or back at the unfolded one (0), at once,
    /// while the item menu is unfolded, so thumbnails show the scene as the window sees it.
    void CapturePosition(int iFlag);
    void ExitSaveLoad();
    bool GetSaveLoad() const { return bSaveLoad; }

    // Banner and tool buttons (the windows and the full-screen view call these).
    void ShowBanner() override;
    void HideBanner() override;
    void ShowButton(bool bFlag);

    // The full-screen view (capture/ drives it through these).
    bool GetFullScreen() const { return bFullScreen; }
    /// Enters the view: the menu closes; the tool buttons, item menu and banner go. False when
    /// the view was already on.
    bool StartFullScreen();
    /// Leaves the view: the banner may show again; the editor's controls come back with
    /// ShowEditorControls once the layers stand back. False when the view was off.
    bool EndFullScreen();
    /// The tool buttons, the category bar and the current category's panel shown again.
    void ShowEditorControls();
    /// The full-screen view's cancel button.
    void ShowFullScreenCancel(bool bShow);
    /// A picture or movie is being taken in the view: Back does not leave it meanwhile.
    void SetTakingPicture(bool bTaking) { bTakingPicture = bTaking; }
    /// What leaves the view; the Back key runs it while the view is on and nothing is taken.
    void SetCancelFullScreen(std::function<void()> cancel) { CancelFullScreen = std::move(cancel); }
    /// Moves the avatar and object layers to local y on game time (0.3 s, OutCirc); `done` runs
    /// when the avatar layer arrives (at once without one).
    void MoveLayers(float fY, std::function<void()> done);
    /// The layers' local y with the item menu folded and unfolded.
    static constexpr float kLayersFoldedY = 80;
    static constexpr float kLayersUnfoldedY = 190;

    // Placement.
    void OnClickItem(int iClickedIndex) override;
    void OnClickBackground(int iClickedIndex) override;
    void ApplyBackground(int iClickedIndex);
    int GetBackgroundIndex() const { return m_scene.iBackgroundIndex; }
    void SelectedItem();
    int GetMaxAvatarCount() const { return iMaxAvatarCount; }
    int GetMaxItemCount() const { return iMaxItemCount; }
    /// The five scene catalogues (index = category - 1).
    const std::vector<SceneData>& GetSceneData() const { return SD_Data; }
    /// The placed nodes of category 0..4 in placement order, each with its mirror flag.
    const PlacedList& GetList(int iCategory) const { return m_scene.of(iCategory); }
    const PlacedList& GetListAvatar() const { return GetList(SceneCategory::Avatar); }
    const PlacedList& GetListEtc() const { return GetList(SceneCategory::Etc); }
    const PlacedList& GetListPet() const { return GetList(SceneCategory::Pet); }
    const PlacedList& GetListSpeechBubble() const { return GetList(SceneCategory::SpeechBubble); }
    const PlacedList& GetListFont() const { return GetList(SceneCategory::Font); }
    /// The records of the placed avatars, in list order.
    std::vector<ASaveData> GetListAvatarInfo() const;
    bool GetListM(int iCategory, int i) const { return GetList(iCategory).at(std::size_t(i)).bMirror; }
    bool GetListMAvatar(int i) const { return GetListM(SceneCategory::Avatar, i); }
    bool GetListMEtc(int i) const { return GetListM(SceneCategory::Etc, i); }
    bool GetListMPet(int i) const { return GetListM(SceneCategory::Pet, i); }
    bool GetListMSpeechBubble(int i) const { return GetListM(SceneCategory::SpeechBubble, i); }
    bool GetListMFont(int i) const { return GetListM(SceneCategory::Font, i); }
    /// The flip the next rebuilt node of a category takes (a stored scene gives it before the node).
    void AddListM(int iCategory, bool bFlag) { m_nextMirror.at(std::size_t(iCategory)) = bFlag; }
    void AddListMAvatar(bool b) { AddListM(SceneCategory::Avatar, b); }
    void AddListMEtc(bool b) { AddListM(SceneCategory::Etc, b); }
    void AddListMPet(bool b) { AddListM(SceneCategory::Pet, b); }
    void AddListMSpeechBubble(bool b) { AddListM(SceneCategory::SpeechBubble, b); }
    void AddListMFont(bool b) { AddListM(SceneCategory::Font, b); }
    /// The catalogue entry of category 1..5 whose code is sCode; 0 when none has it (a stored
    /// scene's lost code is rebuilt from the first entry). Bubbles answer their own entries 2k only.
    int FindSceneEntry(int iCategory, std::string_view sCode) const;
    /// Rebuilds one stored item of category 1..4 at its stored position, flipped as AddListM said.
    void LoadMultiItem(int iCategory, int iIndex, int iPositionX, int iPositionY, const std::string& sText);
    void PostMultiItem(pw::Node* node, int iCategory, int iIndex, int iPositionX, int iPositionY);
    void ChangeItemsName();
    void LoadChangeItemsName(int iCategory);
    /// Removes every placed node of the five placed categories; the background stays.
    void InitMultiItems();

    // The scene as records.
    /// Every record brought up to date with its node (position, a bubble's text), without nodes:
    /// what a stored scene, an undo step or a kept draft holds.
    SceneRecords Records();
    /// Replaces the scene on screen by these records (their nodes are made anew, in list order;
    /// the background is applied as they say). Lists longer than the limits are cut to them.
    void RestoreRecords(const SceneRecords& scene);
    /// Writes the scene into a working record (counts, their entries and the background).
    void RecordScene(SSaveData& record);
    /// Replaces the scene on screen by a stored one; lost codes become their category's first entry.
    void RebuildScene(const SSaveData& record);
    /// The tree a thumbnail is drawn from: the scene's background and its layers.
    pw::Node* ThumbnailScene() const { return GO_SceneArea.get(); }
    /// The record shown by this node, or null for a node that shows none.
    const PlacedObject* FindRecord(const pw::Node& node) const;
    /// Removes object i of category c, its record and its node; the rest of the category is
    /// renumbered. False when there is no such object.
    bool DeleteObject(int iCategory, int i);

    // A press on a placed node.
    void DragBegin(pw::Node* node);
    void DragEnd(pw::Node* node, bool bSpeechBubbleEdit);
    void DragAvatarBegin(pw::Node* node);
    void DragAvatarEnd(pw::Node* node);
    void DeleteIcon(bool bFlag) { bDelete = bFlag; }
    bool GetDelete() const { return bDelete; }
    /// A bubble's typing ended (its field's end of edit): its record takes the text.
    void SpeechBubbleTextEnded(const pw::Node& bubble);

    // The avatar strip.
    void AvatarCategory();
    void OnClickNextAvatar();
    void OnClickBeforeAvatar();
    void CallbackSearchPage();
    void LoadSlot(int iPosition, int iSlotNumber);
    void OnClickAvatarSlot(int iPosition);
    void OnClickAvatarAdd(int iPosition);
    void OnClickAvatarEdit(int iPosition);
    void OnClickAvatarDelete(int iPosition);
    /// Names "Image_Avatar" + i, depth values i and drawing orders 100 i .. 100 i + 99.
    void ChangeAvatarName();
    /// Draws one avatar of a stored scene at its stored position (no limit check, no renaming:
    /// the loader calls ChangeAvatarName once all are drawn). Its flip comes from AddListMAvatar.
    void LoadAvatar(const ASaveData& record, int iPositionX, int iPositionY);

    /// The gallery permission is asked for at creation: App Store builds, and Android up to SDK 32.
    static bool ShouldRequestGalleryPermission(int iMarket, int iAndroidSDK, bool bGranted);

    static void Bind(pw::Binder<SceneController>& b);

private:
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;
    SInfoController* SI_Controller = nullptr;   // the message window
    pw::NodeRef GO_BannerAds;
    std::shared_ptr<const pw::Atlas> SA_UI;

    // Item atlases of the Etc, Pet and Font pictures.
    std::shared_ptr<const pw::Atlas> SA_B, SA_C, SA_E;
    std::vector<AvatarData> AD_Data;
    pw::NodeRef GO_Background;
    pw::NodeRef GO_SceneArea;   // the background and both layers: what a thumbnail shows
    pw::Color C_Background = pw::Color::white();
    pw::Color C_Font = pw::Color::white();
    // Parents of the placed nodes; their order in the layout decides which category draws on top.
    pw::NodeRef GO_Avatar;
    pw::NodeRef GO_Etc;
    pw::NodeRef GO_Pet;
    pw::NodeRef GO_SpeechBubble;
    pw::NodeRef GO_Font;
    DragDropController* DD = nullptr;
    int iMaxAvatarCount = 5;
    int iMaxItemCount = 150;
    int iCurrentCategory = SceneCategory::Avatar;
    std::vector<SceneData> SD_Data;
    bool bMirrorToggle = false;

    // The scene's avatar layer and object layer (they move when the item menu folds).
    pw::NodeRef GO_AvatarLayer;
    pw::NodeRef GO_ObjectLayer;
    // Tool buttons and panels.
    pw::NodeRef GO_ButtonFullScreen;
    pw::NodeRef GO_ButtonDelete;
    pw::NodeRef GO_ButtonMenu;
    pw::NodeRef GO_MenuPanel;
    pw::NodeRef GO_ButtonToggle;
    pw::NodeRef GO_ButtonMirror;
    pw::NodeRef GO_SubMenu;
    pw::NodeRef GO_ButtonLeft;
    pw::NodeRef GO_ButtonRight;
    pw::NodeRef GO_TxtPage;
    pw::NodeRef GO_InputField;   // the strip's page field (IF_Page)
    pw::NodeRef GO_TrashArea;
    pw::NodeRef GO_MenuCategory;
    pw::NodeRef GO_ButtonFullScreenCancel;
    // Windows.
    pw::NodeRef GO_WindowSetting;
    pw::NodeRef GO_WindowTutorial;
    pw::NodeRef GO_WindowMoreApps;
    pw::NodeRef GO_WindowInfo;
    pw::NodeRef GO_SaveLoad;     // the save/load window, once the screen has one
    SSaveLoadController* SL_Controller = nullptr;
    // Menu labels.
    pw::NodeRef Txt_Init;
    pw::NodeRef Txt_SaveLoad;
    pw::NodeRef Txt_Settings;
    pw::NodeRef Txt_Tutorial;
    pw::NodeRef Txt_MoreApps;
    pw::NodeRef Txt_Exit;
    pw::NodeRef GO_Category_Avatar;
    pw::NodeRef GO_Category_Items;
    std::vector<pw::NodeRef> Img_Category;   // the six tabs, index = category
    std::vector<pw::NodeRef> GO_Category;    // the five item grids, index = category - 1
    pw::NodeRef SR_Clothes;        // scroll view of the grid last shown
    bool bMenu = false;
    int iMenuClothes = 1;                  // fold state: 1 unfolded, 2 folding, 0 folded, 3 unfolding
    bool bFullScreen = false;              // the full-screen view is on
    bool bTakingPicture = false;           // a picture or movie is being taken in the full-screen view
    std::function<void()> CancelFullScreen;   // set by the view: Back runs it while nothing is taken
    int iLocalMoveY = 268;

    // Press state.
    int iItemLayout = -1;         // sibling index of the grabbed node before it was raised
    bool bDelete = false;         // the grabbed node lies over the trash area
    bool bSaveLoad = false;       // the save/load window is open

    // The avatar strip.
    std::array<std::shared_ptr<const ASaveData>, AvatarStrip::iSlotMax> ASD_Data;   // records of the shown slots
    AvatarSlotReader m_avatarSlots;                                          // slots read as pages show them
    int iCurrentData = 0;
    int iCurrentPage = 0;
    int iSlotSelected = 0;
    std::array<int, AvatarStrip::iSlotMax> iSlot{};                          // slots at positions 0..2
    std::array<SlotLook, AvatarStrip::iSlotMax> slotLook{};
    std::vector<pw::NodeRef> GO_AvatarImg, GO_EmptyImg, GO_DamagedImg, GO_AvatarEditButton, GO_AvatarDeleteButton, Txt_Data;

    /// Makes the record's node from the template, flipped as the record says, and appends both.
    pw::Node* PlaceObject(PlacedObject record, std::string_view prefab);
    /// Draws a record's object at its position (as a stored scene's objects are rebuilt).
    void PlaceRecord(const PlacedObject& record);
    /// Size, touch box, position, handlers and picture of a rebuilt item of entry iIndex; shown.
    void DressRebuilt(pw::Node* node, int iCategory, int iIndex, pw::Vec2 position);
    void DressItem(pw::Node* node, int iCategory, int iEntry, float fFlip, std::optional<pw::Vec2> position,
                   const std::string* sText);
    void DressSpeechBubbleText(pw::Node* node, int iEntry, float fFlip, const std::string* sText);
    void SetPicture(pw::Node* node, int iCategory, int iIndex);
    void AttachHandlers(pw::Node* node);
    void Rename(int iCategory);
    void ClearCategory(int iCategory);
    PlacedObject* RecordOf(const pw::Node& node);
    /// Removes the record this node shows (the node itself, not one of the same name).
    bool EraseRecord(const pw::Node& node);
    /// Position and a bubble's text copied from the node into its record.
    static void SyncFromNode(PlacedObject& o);
    SceneCodes Codes() const { return SceneCodes(SD_Data); }

    void SetSprite(const pw::NodeRef& n, const std::string& sprite);
    void SetTab(int c, bool bSelected);
    void ShowPageControls(bool bShow);
    void ShowMenu(bool bShow);
    void OpenWindow(const pw::NodeRef& window, bool* flag);
    void ShowPage(const AvatarStrip::Page& page);
    void Fold(bool bDown);
    pw::Routine EndToggle();
    /// A press hides the tool buttons and category bar and shows the trash; its end undoes that.
    /// Neither in the full-screen view, where the editor stays hidden.
    void ShowPressTools(bool bPressed);
    pw::Routine ScrollBack(pw::NodeRef view);
    void DrawFigure(AvatarFigure& figure, AvatarFigureView& view, const ASaveData& record);

    SceneRecords m_scene;
    std::array<bool, SceneCategory::kPlacedCount> m_nextMirror{};
    struct Preview {
        std::unique_ptr<AvatarFigure> figure;
        AvatarFigureView view;
    };
    std::array<Preview, AvatarStrip::iSlotMax> m_preview;
    bool bPageFieldFocused = false;
};

/// Registers the scene editor's controllers (and its script commands).
void RegisterSceneControllers(pw::ControllerRegistry& registry);
