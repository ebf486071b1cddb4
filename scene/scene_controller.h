// SPDX-License-Identifier: MIT
#pragma once
// The scene editor "04.Scene" ("Decorate Background"): the hub the game's Play leads to. It keeps
// one list of placed nodes per scene category, turns grid presses and strip taps into placed
// nodes, applies the background, runs the begin and end of a press on a placed node, and frames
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

namespace pw { class ControllerRegistry; }

class DragDropController;
class Singleton;
class SInfoController;
class SoundsController;
class SSaveLoadController;

/// One placed node of the scene and the flip it was placed with; avatars also carry their own
/// copy of the record they were drawn from. Node and flag live in one entry, so the lists of
/// nodes and of mirror flags can never drift apart.
struct PlacedNode {
    pw::NodeRef node;
    bool bMirror = false;
    std::shared_ptr<const ASaveData> avatar;   // avatars only
    pw::Node* get() const { return node.get(); }
};
using PlacedList = std::vector<PlacedNode>;

/// What a strip position shows.

class SceneController final : public pw::Controller, public BannerHost, public ItemGridHost, public SceneInfoHost {
public:
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;
    SInfoController* SI_Controller = nullptr;   // the message window
    pw::NodeRef GO_BannerAds;
    std::shared_ptr<const pw::Atlas> SA_UI;

    // Item atlases of the Etc, Pet and Font pictures.
    std::shared_ptr<const pw::Atlas> SA_B, SA_C, SA_E;
    std::vector<AvatarData> AD_Data;
    pw::NodeRef GO_Background;
    pw::Color C_Background = pw::Color::white();
    int iBackgroundIndex = 0;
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
    int iCategoryCount = kSceneCategoryCount;
    int iAvatarCategoryCount = kAvatarCategoryCount;
    std::vector<SceneData> SD_Data;
    pw::Vec2 V_ClothesSize, V_ClothesColliderSize, V_ClothesColliderOffset;
    pw::Vec3 V_ClothesPosition;
    pw::Vec2 V_MultiItemsMirror{1, 1};
    bool bMirrorToggle = false;

    // The scene's avatar layer and object layer (they move when the item menu folds), and their
    // local y with the item menu folded and unfolded.
    static constexpr float kLayersFoldedY = 80;
    static constexpr float kLayersUnfoldedY = 190;
    /// Where the two layers stand (local y) and how large they are drawn.
    struct LayerPose {
        float fY = kLayersUnfoldedY;
        float fScale = 1;
    };
    // Folded, the scene fills the screen from the banner's lower edge (y 528) to the bottom
    // (-640): the 810 units of scene drawn 1168 tall, its centre at -56 (the area stands at 45).
    // Its sides, which wrap, go a little past the screen's.
    static constexpr LayerPose kLayersFolded{-101, 1168.f / 810.f};
    static constexpr LayerPose kLayersUnfolded{kLayersUnfoldedY, 1};
    // The full-screen view: the whole scene, in the middle of the screen, at the largest size
    // that shows all of it (the screen's width).
    static constexpr LayerPose kLayersFullScreen{-45, 1};
    /// The pose of the item menu's fold state (folded or folding: folded).
    LayerPose FoldedPose() const { return iMenuClothes == 0 || iMenuClothes == 2 ? kLayersFolded : kLayersUnfolded; }
    /// Moves both layers to a pose over `fSeconds` of game time (OutCirc); `onDone` when the
    /// avatar layer's move ends (at once without layers).
    void MoveLayers(LayerPose pose, float fSeconds, std::function<void()> onDone = {});
    /// The layers' rectangle on the screen, in pixels of the screen picture.
    pw::Rect SceneScreenRect() const;
    pw::NodeRef GO_AvatarLayer;
    pw::NodeRef GO_ObjectLayer;
    pw::NodeRef GO_MenuBand;   // the item menu's backdrop; folded, it leaves the screen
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
    /// Leaves the full-screen view; the view sets it. The Back key calls it while the view is on
    /// and nothing is being taken.
    std::function<void()> CancelFullScreen;
    int iLocalMoveY = 268;

    // Press state.
    int iItemLayout = -1;         // sibling index of the grabbed node before it was raised
    bool bDelete = false;         // the grabbed node lies over the trash area
    bool bSaveLoad = false;       // the save/load window is open

    // The avatar strip.
    std::array<std::shared_ptr<const ASaveData>, AvatarStrip::iSlotMax> ASD_Data;   // records of the shown slots
    ASaveData ASD_LoadData;                                                  // record drawn by LoadAvatar
    AvatarSlotReader m_avatarSlots;                                          // slots read as pages show them
    int iCurrentData = 0;
    int iCurrentPage = 0;
    int iSlotSelected = 0;
    std::array<int, AvatarStrip::iSlotMax> iSlot{};                          // slots at positions 0..2
    std::array<SlotLook, AvatarStrip::iSlotMax> slotLook{};
    std::vector<pw::NodeRef> GO_AvatarImg, GO_EmptyImg, GO_DamagedImg, GO_AvatarEditButton, GO_AvatarDeleteButton, Txt_Data;
    pw::Vec2 V_AvatarScale{1, 1};      // scale of a placed copy's figure inside its avatar node
    pw::Vec2 V_AvatarMirror{1, 1};

    void awake() override;
    void start() override;
    void onFrame(const pw::FrameTime& t) override;
    void teardown() override;

    // Menu and windows.
    void OnClickMenu();
    void OnClickInit();
    void OnClickSaveLoad();
    void OnClickSetting();
    void OnClickTutorial();
    void OnClickMoreApps();
    void OnClickExit();
    // Tools.
    void OnClickToggleMenu();
    void CallbackToggleMenu();
    void OnClickMirror();
    void OnClickDelete();
    /// Category tab: shows that category's grid, or the avatar strip for tab 0.
    void OnClickCategory(int iClickedCategory);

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

    // Placement.
    void OnClickItem(int iClickedIndex) override;
    void OnClickBackground(int iClickedIndex) override;
    void ApplyBackground(int iClickedIndex);
    int GetBackgroundIndex() const { return iBackgroundIndex; }
    void SelectedItem();
    int GetMaxAvatarCount() const { return iMaxAvatarCount; }
    int GetMaxItemCount() const { return iMaxItemCount; }
    /// The placed nodes of category 0..4 in placement order, each with its mirror flag.
    const PlacedList& GetList(int iCategory) const { return L_Placed.at(std::size_t(iCategory)); }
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
    /// scene's lost code is rebuilt from the first entry). Bubbles answer their even entry 2k.
    int FindSceneEntry(int iCategory, std::string_view sCode) const;
    /// Rebuilds one stored item of category 1..4 at its stored position, flipped as AddListM said.
    void LoadMultiItem(int iCategory, int iIndex, int iPositionX, int iPositionY, const std::string& sText);
    void PostMultiItem(pw::Node* node, int iCategory, int iIndex, int iPositionX, int iPositionY);
    void ChangeItemsName();
    void LoadChangeItemsName(int iCategory);
    /// Removes every placed node of the five placed categories; the background stays.
    void InitMultiItems();

    // A press on a placed node.
    void DragBegin(pw::Node* node);
    void DragEnd(pw::Node* node, bool bSpeechBubbleEdit);
    void DragAvatarBegin(pw::Node* node);
    void DragAvatarEnd(pw::Node* node);
    void DeleteIcon(bool bFlag) { bDelete = bFlag; }
    /// A press hides the tool buttons and category bar and shows the trash; its end undoes that.
    /// Neither in the full-screen view, where the editor stays hidden.
    void ShowPressTools(bool bPressed);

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
    pw::Node* PlaceObject(int iCategory, bool bMirror, std::string_view prefab, std::shared_ptr<const ASaveData> avatar);
    void DressItem(pw::Node* node, int iCategory, int iEntry, float fFlip, std::optional<pw::Vec2> position,
                   const std::string* sText);
    void DressSpeechBubbleText(pw::Node* node, int iEntry, float fFlip, const std::string* sText);
    void SetPicture(pw::Node* node, int iCategory, int iIndex);
    void AttachHandlers(pw::Node* node);
    void KeepApartFromLast(pw::Node& made) const;
    void Rename(int iCategory);
    void ClearCategory(int iCategory);
    int CategoryOfNode(const pw::Node& node) const;
    bool EraseNode(int iCategory, const pw::Node& node);

    void SetSprite(const pw::NodeRef& n, const std::string& sprite);
    void SetTab(int c, bool bSelected);
    void ShowPageControls(bool bShow);
    void ShowMenu(bool bShow);
    void OpenWindow(const pw::NodeRef& window, bool* flag);
    void ShowPage(const AvatarStrip::Page& page);
    void Fold(bool bDown);
    pw::Routine EndToggle();
    pw::Routine ScrollBack(pw::NodeRef view);
    void DrawFigure(AvatarFigure& figure, AvatarFigureView& view, const ASaveData& record);

    std::array<PlacedList, SceneCategory::kPlacedCount> L_Placed;
    std::array<bool, SceneCategory::kPlacedCount> m_nextMirror{};
    struct Preview {
        std::unique_ptr<AvatarFigure> figure;
        AvatarFigureView view;
    };
    std::array<Preview, AvatarStrip::iSlotMax> m_preview;
    bool bPageFieldFocused = false;
    pw::NodeRef m_lastPlaced;   // the object the last tap in an item grid placed
};

/// Registers the scene editor's controllers (and its script commands).
void RegisterSceneControllers(pw::ControllerRegistry& registry);
