// SPDX-License-Identifier: MIT
// The frame of the scene editor: menu and windows, category tabs, the folding item menu, the
// mirror and delete-all buttons, reset and leave, the banner and the tool buttons.

#include <algorithm>
#include <utility>

#include "catalogue/resource_paths.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/input/widgets.h"
#include "platform/node/tween.h"
#include "platform/render/renderer.h"
#include "platform/screen/services.h"
#include "platform/screen/screen_manager.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"

#include <utility>

namespace {

// Used by the layers' tweens and the controls' alike, so the scene and the menu arrive together.
constexpr float kFoldSeconds = 0.3f;
// Counted from the end of GO_MenuCategory's tween: with the 0.3 s of movement, the toggle button
// refuses taps for about half a second.
constexpr float kFoldEndWait = 0.2f;
// How far below the screen's edge the folded menu's backdrop goes, past its own height.
constexpr float kMenuBandMargin = 20;
constexpr float kScrollBackSeconds = 0.2f;

} // namespace

// Does nothing when the sprite set, the node or its picture is missing, so callers can pass their
// node references unchecked.
void SceneController::SetSprite(const pw::NodeRef& n, const std::string& sprite) {
    if (SA_UI && n && n->picture()) n->picture()->setSprite(SA_UI->sprite(sprite));
}

void SceneController::SetTab(int c, bool bSelected) {
    if (c < 0 || c >= int(Img_Category.size())) return;
    // Each tab has two neighbouring sprite numbers, plain then selected: tab 3 uses kTabBase + 6
    // when plain and kTabBase + 7 when selected.
    SetSprite(Img_Category[std::size_t(c)], ThreeDigits(SceneSprite::kTabBase + 2 * c + (bSelected ? 1 : 0)));
}

// Pages belong to the avatars' strip: OnClickCategory hides these controls for the other tabs.
void SceneController::ShowPageControls(bool bShow) {
    for (const pw::NodeRef& n : {GO_ButtonLeft, GO_ButtonRight, GO_TxtPage, GO_InputField})
        if (n) n->setActive(bShow);
}

// ---- Menu -----------------------------------------------------------------------------------

void SceneController::OnClickMenu() { m_menu.OnClickMenu(); }

// Resets nothing itself; it passes 0 to Warning where OnClickExit passes 1. The reset is done in
// Init.
void SceneController::OnClickInit() {
    ShowMenu(false);
    SI_Controller->Warning(0);
}

void SceneController::OnClickSetting() { m_menu.OpenWindow(GO_WindowSetting, &S_Singleton->bShowSettingPopup); }
void SceneController::OnClickTutorial() { m_menu.OpenWindow(GO_WindowTutorial, &S_Singleton->bShowTutorialPopup); }
void SceneController::OnClickMoreApps() { m_menu.OpenWindow(GO_WindowMoreApps, &S_Singleton->bShowMoreAppsPopup); }

void SceneController::OnClickExit() {
    ShowMenu(false);
    SI_Controller->Warning(1);
}

void SceneController::Exit() {
    // Leaving by the menu's confirmation ends the scene in progress: the next Play starts afresh.
    ClearDraft();
    S_Singleton->SetLoadState(0);
    screens().load("03.Loading");
}

// The old tab's grid and sprite are switched off while iCurrentCategory still names them; only
// then does it change to the avatars.
void SceneController::Init() {
    InitMultiItems();
    // Avatars have no grid in GO_Category, so category c sits at index c - 1 and category 0 must
    // never be looked up there.
    if (iCurrentCategory != SceneCategory::Avatar && iCurrentCategory <= int(GO_Category.size()))
        if (pw::Node* grid = GO_Category[std::size_t(iCurrentCategory - 1)].get()) grid->setActive(false);
    SetTab(iCurrentCategory, false);
    ShowPageControls(true);
    AvatarCategory();
    iCurrentCategory = SceneCategory::Avatar;
    SetTab(SceneCategory::Avatar, true);
    ApplyBackground(0);
    SetSprite(GO_ButtonDelete, SceneSprite::kDelete);
    // Fold returns at once; the menu reaches Unfolded in a later frame, through EndToggle.
    if (iMenuClothes == MenuFold::Folded) Fold(false);
    // A reset is one step to undo, and it ends the scene in progress a quit would keep.
    RecordStep();
    ClearDraft();
}

// ---- Tools ----------------------------------------------------------------------------------

void SceneController::OnClickToggleMenu() {
    if (iMenuClothes != MenuFold::Unfolded && iMenuClothes != MenuFold::Folded) return;   // a move is under way
    SC_Sounds->PlayClick();
    // True folds down. The check above leaves Folded as the only other state, which gives false
    // and unfolds.
    Fold(iMenuClothes == MenuFold::Unfolded);
}

// Scales and slides both layers to the pose in y, keeping their own x and z. `done` may be null.
void SceneController::MoveLayers(LayerPose pose, std::function<void()> done) {
    pw::Node* avatars = GO_AvatarLayer.get();
    // Told when the avatars' layer arrives, or at once when there is none.
    for (const pw::NodeRef& layer : {GO_ObjectLayer, GO_AvatarLayer}) {
        if (!layer) continue;
        pw::Vec3 p = layer->localPosition();
        tweens().scale(*layer, {pose.fScale, pose.fScale, 1}, kFoldSeconds, pw::Ease::OutCirc, pw::Clock::Game);
        pw::TweenRef t = tweens().move(*layer, {p.x, pose.fY, p.z}, kFoldSeconds, pw::Ease::OutCirc, pw::Clock::Game);
        // The exchange empties `done` as it hands it over, so the call after the loop happens only
        // when no avatars' layer took it.
        if (layer.get() == avatars && done) t.onDone(std::exchange(done, nullptr));
    }
    if (done) done();
}

// The part of the screen the avatars' layer covers, cut to the camera's viewport; empty when the
// layer or the renderer is missing.
pw::Rect SceneController::SceneScreenRect() {
    pw::Node* layer = GO_AvatarLayer.get();
    pw::Renderer* renderer = services().renderer;
    if (!layer || !renderer) return {};
    pw::Rect w = layer->worldRect();
    const pw::Camera& cam = renderer->mainCamera();
    // World y grows upward and screen y downward, so the world rectangle's top-left corner (y + h)
    // becomes the screen origin and the bottom-right corner gives a positive width and height.
    pw::Vec2 a = cam.toScreen({w.x, w.y + w.h}), b = cam.toScreen({w.x + w.w, w.y});
    pw::Rect r{a.x, a.y, b.x - a.x, b.y - a.y};
    return r.intersect(cam.viewport);
}

// Starts the move and marks it as under way; EndToggle settles the state later. The controls move
// by a relative distance, so a second call before the first has ended would shift their resting
// places. Callers check iMenuClothes first.
void SceneController::Fold(bool bDown) {
    iMenuClothes = bDown ? MenuFold::Folding : MenuFold::Unfolding;
    MoveLayers(bDown ? kLayersFolded : kLayersUnfolded, nullptr);
    float dy = bDown ? -float(iLocalMoveY) : float(iLocalMoveY);
    for (const pw::NodeRef& n : {GO_ButtonMenu, GO_ButtonFullScreen, GO_ButtonUndo, GO_ButtonRedo, GO_ButtonMirror, GO_ButtonToggle, GO_ButtonLeft, GO_ButtonRight,
                        GO_TxtPage, GO_InputField, GO_ButtonDelete, GO_TrashArea, GO_MenuCategory, GO_Category_Avatar,
                        GO_Category_Items}) {
        if (!n) continue;
        pw::TweenRef t = tweens().move(*n, {0, dy, 0}, kFoldSeconds, pw::Ease::OutCirc, pw::Clock::Game);
        t.relative();
        // One node's tween reports for the whole group, so EndToggle starts once per fold. The
        // state depends on this node being there.
        if (n == GO_MenuCategory) t.onDone([this] { CallbackToggleMenu(); });
    }
    // The menu's backdrop goes below the screen's edge with it (and the menu with the backdrop),
    // so nothing of the menu is left showing under the scene.
    if (GO_MenuBand) {
        // A backdrop 300 units high moves 320: down when folding, the same distance up when
        // unfolding.
        float band = GO_MenuBand->size().y + kMenuBandMargin;
        tweens().move(*GO_MenuBand, {0, bDown ? -band : band, 0}, kFoldSeconds, pw::Ease::OutCirc, pw::Clock::Game).relative();
    }
}

void SceneController::CallbackToggleMenu() { startRoutine(EndToggle()); }

// The direction is read from the state Fold set. Until this has run, OnClickToggleMenu ignores
// taps.
pw::Routine SceneController::EndToggle() {
    co_await pw::WaitSeconds{kFoldEndWait};
    if (iMenuClothes == MenuFold::Unfolding) {
        iMenuClothes = MenuFold::Unfolded;
        SetSprite(GO_ButtonToggle, SceneSprite::kToggleUnfolded);
    } else if (iMenuClothes == MenuFold::Folding) {
        iMenuClothes = MenuFold::Folded;
        SetSprite(GO_ButtonToggle, SceneSprite::kToggleFolded);
    }
}

void SceneController::OnClickMirror() {
    SC_Sounds->PlayClick();
    bMirrorToggle = !bMirrorToggle;
    SetSprite(GO_ButtonMirror, bMirrorToggle ? SceneSprite::kMirrorOn : SceneSprite::kMirrorOff);
    RecordStep();
}

void SceneController::OnClickDelete() {
    // The background tab has nothing to delete item by item, so FailDelete answers and the scene
    // stays as it is.
    if (iCurrentCategory == SceneCategory::Background) {
        SI_Controller->FailDelete();
        return;
    }
    SC_Sounds->PlayDelete();
    SI_Controller->DeleteAllItems(iCurrentCategory);
}

void SceneController::OnClickCategory(int c) {
    if (c < 0 || c >= SceneCategory::kTabCount) return;
    SC_Sounds->PlayClick();
    // A second tap on the current tab scrolls its grid back to the start.
    if (c == iCurrentCategory) {
        if (c != SceneCategory::Avatar)
            if (pw::Node* grid = GO_Category[std::size_t(c - 1)].get(); grid && grid->scrollView()) startRoutine(ScrollBack(grid->ref()));
        return;
    }
    // Unmarks the old tab while iCurrentCategory still holds it; the new value is set below,
    // before SelectedItem runs.
    SetTab(iCurrentCategory, false);
    if (c != SceneCategory::Avatar) {
        ShowPageControls(false);
        if (GO_Category_Avatar) GO_Category_Avatar->setActive(false);
        if (GO_Category_Items) GO_Category_Items->setActive(true);
        // Switches every grid off, so that only the chosen one, turned on below, is left showing.
        for (const pw::NodeRef& grid : GO_Category)
            if (grid) grid->setActive(false);
    } else {
        ShowPageControls(true);
        AvatarCategory();
    }
    iCurrentCategory = c;
    SetTab(c, true);
    if (c != SceneCategory::Avatar)
        if (pw::Node* grid = GO_Category[std::size_t(c - 1)].get()) {
            grid->setActive(true);
            // Follows the item grid on view; going to the avatars' tab leaves it at the last one.
            SR_Clothes = grid;
        }
    SelectedItem();
    SetSprite(GO_ButtonDelete, c == SceneCategory::Background ? SceneSprite::kDeleteBackground : SceneSprite::kDelete);
    // A full-screen advert that fell due while she played shows between two actions, as here.
    if (S_Singleton->GetShowAdFull() == 1) S_Singleton->ShowInterstitialAD();
}

// Scrolls linearly to 0 in game time. From y = 0.8, 0.05 s in, k is 0.25 and y is 0.6.
pw::Routine SceneController::ScrollBack(pw::NodeRef view) {
    pw::Node* n = view.get();
    if (!n) co_return;
    pw::Vec2 from = pw::scrollNormalized(*n);
    float t = 0;
    while (t < kScrollBackSeconds) {
        // The node may be destroyed while the routine waits for a frame, so the reference is
        // resolved again each time round.
        if (!(n = view.get())) co_return;
        float k = std::clamp(t / kScrollBackSeconds, 0.f, 1.f);
        pw::setScrollNormalized(*n, {from.x * (1 - k), from.y * (1 - k)});
        co_await pw::NextFrame{};
        t += clock().now().gameDelta;
    }
    // The loop ends before k is ever set to 1, so this last step lands exactly on the start.
    if ((n = view.get())) pw::setScrollNormalized(*n, {0, 0});
}

// ---- Banner and tool buttons -------------------------------------------------------------------

void SceneController::ShowBanner() {
    if (!bFullScreen) m_menu.ShowBanner();
}

void SceneController::HideBanner() { m_menu.HideBanner(); }

void SceneController::ShowButton(bool bFlag) {
    for (const pw::NodeRef& n : {GO_ButtonFullScreen, GO_ButtonUndo, GO_ButtonRedo, GO_ButtonDelete, GO_ButtonMenu, GO_ButtonToggle, GO_ButtonMirror})
        if (n) n->setActive(bFlag);
    // The strip's page controls stay during a press on a placed node; the full-screen view hides them.
    if (iCurrentCategory == SceneCategory::Avatar) {
        // Two cases change nothing here: hiding outside the full-screen view, and showing while
        // still in it.
        if (bFlag && !bFullScreen) ShowPageControls(true);
        else if (!bFlag && bFullScreen) ShowPageControls(false);
    }
}

// ---- The full-screen view ---------------------------------------------------------------------

bool SceneController::StartFullScreen() {
    if (bFullScreen) return false;
    // Must come before ShowButton(false), which hides the page controls only when this is already
    // set.
    bFullScreen = true;
    ShowMenu(false);
    ShowButton(false);
    for (const pw::NodeRef& n : {GO_MenuCategory, GO_Category_Avatar, GO_Category_Items, GO_MenuBand})
        if (n) n->setActive(false);
    HideBanner();
    return true;
}

bool SceneController::EndFullScreen() {
    if (!bFullScreen) return false;
    // Cleared first, because ShowBanner does nothing while it is set.
    bFullScreen = false;
    ShowBanner();
    return true;
}

// Call after EndFullScreen: ShowButton brings the page controls back only once bFullScreen is
// false.
void SceneController::ShowEditorControls() {
    ShowFullScreenCancel(false);
    ShowButton(true);
    if (GO_MenuCategory) GO_MenuCategory->setActive(true);
    if (GO_MenuBand) GO_MenuBand->setActive(true);
    // StartFullScreen hid both panels; only the current tab's comes back.
    const pw::NodeRef& panel = iCurrentCategory == SceneCategory::Avatar ? GO_Category_Avatar : GO_Category_Items;
    if (panel) panel->setActive(true);
}

void SceneController::ShowFullScreenCancel(bool bShow) {
    if (GO_ButtonFullScreenCancel) GO_ButtonFullScreenCancel->setActive(bShow);
}
