// SPDX-License-Identifier: MIT
#pragma once
// The avatar editor "05.Avatar" ("Decorate Avatar"), opened from the scene editor for one slot:
// the figure, 21 category tabs with their item grids, the colour window with three palettes,
// remove / mirror / layer / return buttons, the menu, the banner, and the position-adjust panel.

#include <memory>
#include <string>
#include <vector>

#include "avatar/avatar_figure.h"
#include "avatar/avatar_figure_view.h"
#include "avatar/saved_avatars.h"
#include "avatar/surprise_outfit.h"
#include "catalogue/item_grid_host.h"
#include "core/banner_host.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

namespace pw {
class Atlas;
class ControllerRegistry;
} // namespace pw

class AInfoController;
class ScrollerController;
class Singleton;
class SoundsController;

class AvatarController final : public pw::Controller, public ItemGridHost, public BannerHost {
public:
    static constexpr int iCategoryCount = kAvatarCategoryCount;

    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;
    AInfoController* AI_Controller = nullptr;   // the message window
    std::shared_ptr<const pw::Atlas> SA_UI;

    std::vector<AvatarData> AD_Data;             // the 24 lists, index = category
    std::vector<pw::NodeRef> GO_Category;          // item grid of each wearable category
    std::vector<pw::NodeRef> Img_Category;         // the category tabs
    int iCurrentCategory = 0;
    bool bMirrorToggle = false;
    bool bMenu = false;
    bool bColorToggle = false;
    int iColorTab = 0;                           // 0 skin, 1 hair, 2 eye
    pw::NodeRef GO_CategoryColorSkin;
    pw::NodeRef GO_CategoryColorHair;
    pw::NodeRef GO_CategoryColorEye;
    pw::NodeRef Img_ColorSkinTab;
    pw::NodeRef Img_ColorHairTab;
    pw::NodeRef Img_ColorEyeTab;
    pw::NodeRef SR_Color;                // scroll view of the open palette grid

    pw::NodeRef GO_MenuPanel;
    pw::NodeRef GO_SubMenu;
    pw::NodeRef Txt_Init;
    pw::NodeRef Txt_Settings;
    pw::NodeRef Txt_Tutorial;
    pw::NodeRef Txt_MoreApps;
    pw::NodeRef Txt_Exit;
    pw::NodeRef GO_WindowSetting;
    pw::NodeRef GO_WindowTutorial;
    pw::NodeRef GO_WindowMoreApps;
    pw::NodeRef GO_WindowInfo;
    pw::NodeRef GO_WindowColor;
    pw::NodeRef GO_ButtonDelete;
    pw::NodeRef GO_ButtonLayer;
    pw::NodeRef GO_ButtonMirror;
    pw::NodeRef GO_ButtonDebug;
    pw::NodeRef GO_BannerAds;

    // Position-adjust panel (a tool for authoring catalogue positions).
    pw::NodeRef GO_Debug;
    pw::NodeRef GO_DebugLine;
    pw::NodeRef GO_DebugObject;          // base layer of the item last pressed
    pw::NodeRef Txt_DebugX;
    pw::NodeRef Txt_DebugY;
    pw::NodeRef Txt_DebugCode;

    SavedAvatars BF_SaveLoad;                    // sSaveData, iEditIndex, ASD_Data

    void start() override;
    void onFrame(const pw::FrameTime& t) override;
    void teardown() override;

    // Menu.
    void OnClickMenu();
    void OnClickInit();
    void OnClickSetting();
    void OnClickTutorial();
    void OnClickMoreApps();
    void OnClickExit();

    // Dressing.
    void OnClickCategory(int k);
    void OnClickItem(int i) override;
    void OnClickDelete();
    void OnClickMirror();
    void OnClickLayer();
    void OnClickColor();
    void OnClickColorTab(int t);
    void OnClickColorItem(int i) override;
    void OnClickDebug();
    void OnClickAdjustPosition(int d);
    void OnClickScene();
    /// Dresses the girl in a random outfit (avatar_surprise.cpp).
    void OnClickSurprise();
    /// Puts a whole outfit on the figure as one change, by the hand operations, and updates the
    /// marks of the open grid; the one place a surprise outfit changes the figure.
    void DressInOutfit(const Outfit& outfit);

    /// Marks the worn item of the open category in its grid (or clears the marks).
    void SelectedItem();
    /// Marks the current colour in the open palette grid.
    void SelectedColor();
    /// Scrolls a grid back to its start over 0.2 s of game time: kind 0 the left end, 1 the top.
    void ScrollReset(const pw::NodeRef& scrollView, int kind);

    // Called by the message window.
    void Init();
    void Exit();
    void GoScene();
    pw::Status SaveData();
    void ShowBanner() override;
    void HideBanner();

    const AvatarFigure& Figure() const { return *m_figure; }
    /// The tab row's scroll view (scripts bring a tab into view with it).
    pw::Node* TabRow() const { return SR_Tabs.get(); }

    static void Bind(pw::Binder<AvatarController>& b);

private:
    void ShowMenu(bool bShow);
    void SetTabSprite(int k, bool bOpen);
    void SetButtonSprite(const pw::NodeRef& button, const char* sprite);
    void SetToolButtons(int k);
    void ClearDebugTexts();
    void ShowDebugTexts(int iButton);
    ScrollerController* Grid(const pw::NodeRef& n) const;
    const pw::NodeRef& PaletteGrid(int t) const;
    int ColorIndex(int t) const;
    void Sync();
    pw::Routine RunScrollReset(pw::NodeRef scrollView, pw::Vec2 target);

    pw::NodeRef SR_Tabs;
    std::unique_ptr<AvatarFigure> m_figure;
    AvatarFigureView m_view;
    AvatarLayer m_debugLayer = AvatarLayer::Eyebrow;
};

void RegisterAvatarControllers(pw::ControllerRegistry& registry);
