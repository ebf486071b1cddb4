// SPDX-License-Identifier: MIT
// The frame of the scene editor: menu and windows, category tabs, the folding item menu, the
// mirror and delete-all buttons, reset and leave, the banner and the tool buttons.

#include <algorithm>

#include "catalogue/resource_paths.h"
#include "core/message_table.h"
#include "core/popup_window.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/input/widgets.h"
#include "platform/node/tween.h"
#include "platform/screen/screen_manager.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"

namespace {

constexpr float kFoldSeconds = 0.3f;
constexpr float kFoldEndWait = 0.2f;
constexpr float kScrollBackSeconds = 0.2f;

} // namespace

void SceneController::SetSprite(const pw::NodeRef& n, const std::string& sprite) {
    if (SA_UI && n && n->picture()) n->picture()->setSprite(SA_UI->sprite(sprite));
}

void SceneController::SetTab(int c, bool bSelected) {
    if (c < 0 || c >= int(Img_Category.size())) return;
    SetSprite(Img_Category[std::size_t(c)], ThreeDigits(SceneSprite::kTabBase + 2 * c + (bSelected ? 1 : 0)));
}

void SceneController::ShowPageControls(bool bShow) {
    for (const pw::NodeRef& n : {GO_ButtonLeft, GO_ButtonRight, GO_TxtPage, GO_InputField})
        if (n) n->setActive(bShow);
}

// ---- Menu -----------------------------------------------------------------------------------

void SceneController::ShowMenu(bool bShow) {
    bMenu = bShow;
    if (GO_MenuPanel) GO_MenuPanel->setActive(bShow);
    if (GO_SubMenu) GO_SubMenu->setActive(bShow);
}

void SceneController::OnClickMenu() {
    SC_Sounds->PlayClick();
    if (bMenu) {
        ShowBanner();
        ShowMenu(false);
        return;
    }
    HideBanner();
    int lang = S_Singleton->GetLanguage();
    const MessageTable& table = MessageTable::Shared(resources());
    std::pair<const pw::NodeRef&, const char*> labels[] = {
        {Txt_Init, "MenuReset"},       {Txt_SaveLoad, "MenuSaveLoad"}, {Txt_Settings, "MenuSetting"},
        {Txt_Tutorial, "MenuTutorial"}, {Txt_MoreApps, "MenuMoreGames"}, {Txt_Exit, "MenuLeaveGame"},
    };
    for (auto& [node, id] : labels)
        if (node && node->label()) node->label()->setText(table.Get(id, lang));
    ShowMenu(true);
}

void SceneController::OnClickInit() {
    ShowMenu(false);
    SI_Controller->Warning(0);
}

void SceneController::OpenWindow(const pw::NodeRef& window, bool* flag) {
    // Game time stops first, then the click, as the windows of this editor open.
    clock().setTimeScale(0);
    ShowMenu(false);
    if (window) PopupWindow::Open(*this, *window, SC_Sounds, flag, false);
    else SC_Sounds->PlayClick();
}

void SceneController::OnClickSetting() { OpenWindow(GO_WindowSetting, &S_Singleton->bShowSettingPopup); }
void SceneController::OnClickTutorial() { OpenWindow(GO_WindowTutorial, &S_Singleton->bShowTutorialPopup); }
void SceneController::OnClickMoreApps() { OpenWindow(GO_WindowMoreApps, &S_Singleton->bShowMoreAppsPopup); }

void SceneController::OnClickExit() {
    ShowMenu(false);
    SI_Controller->Warning(1);
}

void SceneController::Exit() {
    S_Singleton->SetLoadState(0);
    screens().load("03.Loading");
}

void SceneController::Init() {
    // 1.
    InitMultiItems();
    // 2.
    if (iCurrentCategory != SceneCategory::Avatar && iCurrentCategory <= int(GO_Category.size()))
        if (pw::Node* grid = GO_Category[std::size_t(iCurrentCategory - 1)].get()) grid->setActive(false);
    SetTab(iCurrentCategory, false);
    // 3.
    ShowPageControls(true);
    AvatarCategory();
    // 4.
    iCurrentCategory = SceneCategory::Avatar;
    SetTab(SceneCategory::Avatar, true);
    // 5.
    ApplyBackground(0);
    // 6.
    SetSprite(GO_ButtonDelete, SceneSprite::kDelete);
    // 7.
    if (iMenuClothes == 0) Fold(false);
}

// ---- Tools ----------------------------------------------------------------------------------

void SceneController::OnClickToggleMenu() {
    if (iMenuClothes != 1 && iMenuClothes != 0) return;   // a move is under way
    SC_Sounds->PlayClick();
    Fold(iMenuClothes == 1);
}

void SceneController::MoveLayers(float fY, std::function<void()> done) {
    if (GO_ObjectLayer) {
        pw::Vec3 p = GO_ObjectLayer->localPosition();
        tweens().move(*GO_ObjectLayer, {p.x, fY, p.z}, kFoldSeconds, pw::Ease::OutCirc, pw::Clock::Game);
    }
    if (!GO_AvatarLayer) {
        if (done) done();
        return;
    }
    pw::Vec3 p = GO_AvatarLayer->localPosition();
    pw::TweenRef t = tweens().move(*GO_AvatarLayer, {p.x, fY, p.z}, kFoldSeconds, pw::Ease::OutCirc, pw::Clock::Game);
    if (done) t.onDone(std::move(done));
}

void SceneController::Fold(bool bDown) {
    iMenuClothes = bDown ? 2 : 3;
    MoveLayers(bDown ? kLayersFoldedY : kLayersUnfoldedY, nullptr);
    float dy = bDown ? -float(iLocalMoveY) : float(iLocalMoveY);
    for (const pw::NodeRef& n : {GO_ButtonMenu, GO_ButtonFullScreen, GO_ButtonMirror, GO_ButtonToggle, GO_ButtonLeft, GO_ButtonRight,
                        GO_TxtPage, GO_InputField, GO_ButtonDelete, GO_TrashArea, GO_MenuCategory, GO_Category_Avatar,
                        GO_Category_Items}) {
        if (!n) continue;
        pw::TweenRef t = tweens().move(*n, {0, dy, 0}, kFoldSeconds, pw::Ease::OutCirc, pw::Clock::Game);
        t.relative();
        if (n == GO_MenuCategory) t.onDone([this] { CallbackToggleMenu(); });
    }
}

void SceneController::CallbackToggleMenu() { startRoutine(EndToggle()); }

pw::Routine SceneController::EndToggle() {
    co_await pw::WaitSeconds{kFoldEndWait};
    if (iMenuClothes == 3) {
        iMenuClothes = 1;
        SetSprite(GO_ButtonToggle, SceneSprite::kToggleUnfolded);
    } else if (iMenuClothes == 2) {
        iMenuClothes = 0;
        SetSprite(GO_ButtonToggle, SceneSprite::kToggleFolded);
    }
}

void SceneController::OnClickMirror() {
    SC_Sounds->PlayClick();
    bMirrorToggle = !bMirrorToggle;
    SetSprite(GO_ButtonMirror, bMirrorToggle ? SceneSprite::kMirrorOn : SceneSprite::kMirrorOff);
}

void SceneController::OnClickDelete() {
    if (iCurrentCategory == SceneCategory::Background) {
        SI_Controller->FailDelete();
        return;
    }
    SC_Sounds->PlayDelete();
    SI_Controller->DeleteAllItems(iCurrentCategory);
}

void SceneController::OnClickCategory(int c) {
    if (c < 0 || c >= SceneCategory::kTabCount) return;
    // 1.
    SC_Sounds->PlayClick();
    // 2. A second tap on the current tab scrolls its grid back to the start.
    if (c == iCurrentCategory) {
        if (c != SceneCategory::Avatar)
            if (pw::Node* grid = GO_Category[std::size_t(c - 1)].get(); grid && grid->scrollView()) startRoutine(ScrollBack(grid->ref()));
        return;
    }
    // 3.
    SetTab(iCurrentCategory, false);
    // 4.
    if (c != SceneCategory::Avatar) {
        ShowPageControls(false);
        if (GO_Category_Avatar) GO_Category_Avatar->setActive(false);
        if (GO_Category_Items) GO_Category_Items->setActive(true);
        for (const pw::NodeRef& grid : GO_Category)
            if (grid) grid->setActive(false);
    } else {
        ShowPageControls(true);
        AvatarCategory();
    }
    // 5.
    iCurrentCategory = c;
    SetTab(c, true);
    // 6.
    if (c != SceneCategory::Avatar)
        if (pw::Node* grid = GO_Category[std::size_t(c - 1)].get()) {
            grid->setActive(true);
            SR_Clothes = grid;
        }
    // 7.
    SelectedItem();
    // 8.
    SetSprite(GO_ButtonDelete, c == SceneCategory::Background ? SceneSprite::kDeleteBackground : SceneSprite::kDelete);
    // 9.
    if (S_Singleton->GetShowAdFull() == 1) S_Singleton->ShowInterstitialAD();
}

pw::Routine SceneController::ScrollBack(pw::NodeRef view) {
    pw::Node* n = view.get();
    if (!n) co_return;
    pw::Vec2 from = pw::scrollNormalized(*n);
    float t = 0;
    while (t < kScrollBackSeconds) {
        if (!(n = view.get())) co_return;
        float k = std::clamp(t / kScrollBackSeconds, 0.f, 1.f);
        pw::setScrollNormalized(*n, {from.x * (1 - k), from.y * (1 - k)});
        co_await pw::NextFrame{};
        t += clock().now().gameDelta;
    }
    if ((n = view.get())) pw::setScrollNormalized(*n, {0, 0});
}

// ---- Banner and tool buttons -------------------------------------------------------------------

void SceneController::ShowBanner() {
    if (bFullScreen) return;
    S_Singleton->ShowBannerAD();
    if (GO_BannerAds) GO_BannerAds->setActive(true);
}

void SceneController::HideBanner() {
    S_Singleton->HideBannerAD();
    if (GO_BannerAds) GO_BannerAds->setActive(false);
}

void SceneController::ShowButton(bool bFlag) {
    for (const pw::NodeRef& n : {GO_ButtonFullScreen, GO_ButtonDelete, GO_ButtonMenu, GO_ButtonToggle, GO_ButtonMirror})
        if (n) n->setActive(bFlag);
    // The strip's page controls stay during a press on a placed node; the full-screen view hides them.
    if (iCurrentCategory == SceneCategory::Avatar) {
        if (bFlag && !bFullScreen) ShowPageControls(true);
        else if (!bFlag && bFullScreen) ShowPageControls(false);
    }
}

// ---- The full-screen view ---------------------------------------------------------------------

bool SceneController::StartFullScreen() {
    if (bFullScreen) return false;
    bFullScreen = true;
    ShowMenu(false);
    ShowButton(false);
    for (const pw::NodeRef& n : {GO_MenuCategory, GO_Category_Avatar, GO_Category_Items})
        if (n) n->setActive(false);
    HideBanner();
    return true;
}

bool SceneController::EndFullScreen() {
    if (!bFullScreen) return false;
    bFullScreen = false;
    ShowBanner();
    return true;
}

void SceneController::ShowEditorControls() {
    ShowFullScreenCancel(false);
    ShowButton(true);
    if (GO_MenuCategory) GO_MenuCategory->setActive(true);
    const pw::NodeRef& panel = iCurrentCategory == SceneCategory::Avatar ? GO_Category_Avatar : GO_Category_Items;
    if (panel) panel->setActive(true);
}

void SceneController::ShowFullScreenCancel(bool bShow) {
    if (GO_ButtonFullScreenCancel) GO_ButtonFullScreenCancel->setActive(bShow);
}
