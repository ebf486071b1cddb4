// SPDX-License-Identifier: MIT
#include "avatar/avatar_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "avatar/a_info_controller.h"
#include "catalogue/resource_paths.h"
#include "catalogue/scroller_controller.h"
#include "core/message_table.h"
#include "core/popup_window.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "core/ui_sprites.h"
#include "platform/base/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/input/widgets.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/resources.h"
#include "platform/screen/screen_manager.h"

namespace C = AvatarCategory;

namespace {

// Runs the avatar editor's screen: presses change the figure in m_figure, and Sync() then carries
// it to the nodes through m_view. start() has to load the item lists before it builds the figure,
// and read the layout before it loads the saved avatar and marks the worn item. iCurrentCategory
// picks the grid, the tool buttons and the clothes that item, remove and layer presses act on;
// iColorTab does the same for the palettes. Resetting and leaving go through the message window,
// which calls back Init(), Exit() or GoScene().
constexpr float kScrollResetSeconds = 0.2f;

// %g drops trailing zeros and keeps six significant digits: 12.0 gives "12" and 12.5 gives "12.5".
std::string Number(float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", double(v));
    return s;
}

} // namespace

void AvatarController::start() {
    S_Singleton = Singleton::instance;
    // The display stays awake while a child dresses; half a centimetre of movement starts a
    // drag. The engine routes one pointer only, so a second touch is never used.
    device().keepScreenOn(true);
    input().setDragThreshold(pw::Input::touchDragThreshold(device().dpi()));
    S_Singleton->PlayMusic();
    for (const pw::NodeRef& w : {GO_WindowSetting, GO_WindowTutorial, GO_WindowMoreApps, GO_WindowInfo, GO_WindowColor})
        w->setActive(false);
    ShowMenu(false);
    // The figure starts as the layout shows it; the saved avatar is worn over it below.
    auto lists = LoadAvatarLists(resources());
    if (!lists) pw::logError("avatar editor: " + lists.error());
    // If loading fails, one empty list per category stands in, so indexing AD_Data by category
    // stays valid.
    AD_Data = lists ? std::move(*lists) : std::vector<AvatarData>(kAvatarCategoryCount);
    pw::Resources* res = &resources();
    m_figure = std::make_unique<AvatarFigure>(AD_Data, [res](std::string_view p) { return res->pictureExists(p); });
    if (auto s = m_view.Bind(*node(), resources()); !s) pw::logError(s.error());
    m_view.ReadLayout(*m_figure);
    // Set after ReadLayout, so these starting values hold whatever the layout gave.
    m_figure->C_Skin = m_figure->C_Hair = m_figure->C_Eye = pw::Color::clear();
    m_figure->bMirror.fill(false);
    m_figure->V_ClothesPosition = {0, 0, 0};
    m_figure->V_ClothesMirror = {100, 100};
    SetTabSprite(0, true);
    SR_Color = GO_CategoryColorSkin;
    S_Singleton->ShowBannerAD();
    // A value of 1 means an advert is already due, so the countdown starts only when none is
    // waiting.
    if (S_Singleton->GetShowAdFull() != 1) S_Singleton->StartCountAdFullTime();
    // First visit: the tutorial opens by itself, without pausing game time.
    if (S_Singleton->GetATutorial()) {
        HideBanner();
        S_Singleton->SetATutorial(false);
        // The window is activated directly here, not through PopupWindow::Open, so its flag is set
        // by hand.
        S_Singleton->bShowTutorialPopup = true;
        GO_WindowTutorial->setActive(true);
    }
    GO_ButtonDebug->setActive(S_Singleton->GetDebug());
    // The order matters: loading changes the figure, Sync() shows it, and SelectedItem() reads it
    // to place the mark.
    BF_SaveLoad.LoadAvatar(prefs(), S_Singleton->GetAvatarEdit(), *m_figure);
    Sync();
    SelectedItem();
    // A full-screen advert that fell due while another screen was shown appears on arrival.
    if (S_Singleton->GetShowAdFull() == 1) S_Singleton->ShowInterstitialAD();
    // From now on a message window hides the banner as it opens (the loading screen clears this).
    S_Singleton->SetInfoPopup(true);
}

void AvatarController::onFrame(const pw::FrameTime&) {
    // The windows handle Back themselves; here it only closes the menu.
    if (bMenu && input().backPressed()) OnClickMenu();
}

void AvatarController::teardown() {
    // The screen saver may come back once the editor is left.
    device().keepScreenOn(false);
    m_view = AvatarFigureView();
    m_figure.reset();
    // Comes last, once the view and the figure have let go of what they held.
    resources().unloadUnused();
}

// A change to the figure is not visible until this runs, so handlers alter m_figure first and call
// it afterwards.
void AvatarController::Sync() { m_view.Sync(*m_figure); }

// ---- Menu -----------------------------------------------------------------------------------

void AvatarController::ShowMenu(bool bShow) {
    // bMenu must match the two panels, because onFrame() and OnClickMenu() decide by it. The
    // banner is left to the caller.
    bMenu = bShow;
    GO_MenuPanel->setActive(bShow);
    GO_SubMenu->setActive(bShow);
}

// Toggles the menu, and also serves the Back key while the menu is open. The banner is hidden as
// long as the menu shows.
void AvatarController::OnClickMenu() {
    SC_Sounds->PlayClick();
    if (bMenu) {
        ShowBanner();
        ShowMenu(false);
        return;
    }
    HideBanner();
    // The texts are set at each opening, so a language changed since the last one is picked up.
    int lang = S_Singleton->GetLanguage();
    const MessageTable& table = MessageTable::Shared(resources());
    Txt_Init->label()->setText(table.Get("MenuReset", lang));
    Txt_Settings->label()->setText(table.Get("MenuSetting", lang));
    Txt_Tutorial->label()->setText(table.Get("MenuTutorial", lang));
    Txt_MoreApps->label()->setText(table.Get("MenuMoreGames", lang));
    Txt_Exit->label()->setText(table.Get("MenuLeaveGame", lang));
    ShowMenu(true);
}

// Each entry closes the menu without the banner: the window it opens shows it when it closes.
void AvatarController::OnClickInit() {
    ShowMenu(false);
    // This only asks; Init() does the reset when the message window calls it.
    AI_Controller->Warning(0);
}

void AvatarController::OnClickSetting() {
    ShowMenu(false);
    // The final false leaves game time running, whereas the MoreApps window passes true.
    PopupWindow::Open(*this, *GO_WindowSetting, SC_Sounds, &S_Singleton->bShowSettingPopup, false);
}

void AvatarController::OnClickTutorial() {
    ShowMenu(false);
    PopupWindow::Open(*this, *GO_WindowTutorial, SC_Sounds, &S_Singleton->bShowTutorialPopup, false);
}

void AvatarController::OnClickMoreApps() {
    ShowMenu(false);
    // Game time stops before the click, as the other editor's windows do.
    PopupWindow::Open(*this, *GO_WindowMoreApps, SC_Sounds, &S_Singleton->bShowMoreAppsPopup, true);
}

void AvatarController::OnClickExit() {
    ShowMenu(false);
    AI_Controller->Warning(1);
}

// ---- Tabs and items ---------------------------------------------------------------------------

void AvatarController::SetButtonSprite(const pw::NodeRef& button, const char* sprite) {
    // A missing atlas, button or picture is skipped, so callers need not test for it.
    if (SA_UI && button && button->picture()) button->picture()->setSprite(SA_UI->sprite(sprite));
}

// Each tab owns two consecutive sprite numbers, closed then open: tab 5 uses 10 when closed and 11
// when open. k must be a valid tab index, as it is not checked here. The temporary string lives
// until the call returns, so c_str() stays valid for it.
void AvatarController::SetTabSprite(int k, bool bOpen) { SetButtonSprite(Img_Category[std::size_t(k)], ThreeDigits(2 * k + (bOpen ? 1 : 0)).c_str()); }

// Only the look changes: an unusable button still takes presses, and OnClickDelete() and
// OnClickLayer() repeat these tests to show the refusal.
void AvatarController::SetToolButtons(int k) {
    SetButtonSprite(GO_ButtonDelete, CanRemove(k) ? UiSprite::kRemoveUsable : UiSprite::kRemoveUnusable);
    SetButtonSprite(GO_ButtonLayer, IsSwitchable(k) ? UiSprite::kLayerUsable : UiSprite::kLayerUnusable);
}

// Null when the node is missing or has no ScrollerController, so callers test the result.
ScrollerController* AvatarController::Grid(const pw::NodeRef& n) const { return n ? n->behaviour<ScrollerController>() : nullptr; }

void AvatarController::OnClickCategory(int k) {
    // Indexes outside the wearable range are dropped before the sound or any array access.
    if (k < 0 || k >= kWearableCategoryCount) return;
    SC_Sounds->PlayClick();
    // Pressing the open tab keeps the category and scrolls its grid back to the left end.
    if (k == iCurrentCategory) {
        ScrollReset(GO_Category[std::size_t(k)], 0);
        return;
    }
    // The old tab and grid are closed while iCurrentCategory still names them; after the
    // assignment below they could no longer be found.
    SetTabSprite(iCurrentCategory, false);
    GO_Category[std::size_t(iCurrentCategory)]->setActive(false);
    iCurrentCategory = k;
    SetTabSprite(k, true);
    GO_Category[std::size_t(k)]->setActive(true);
    SetToolButtons(k);
    // The texts describe an item of the category just left.
    ClearDebugTexts();
    SelectedItem();
    if (S_Singleton->GetShowAdFull() == 1) S_Singleton->ShowInterstitialAD();
}

// Decides first whether the open grid may carry a mark, then finds the entry by the worn code. It
// reads the figure, so it has to run after a change to the figure or to the category.
void AvatarController::SelectedItem() {
    int c = iCurrentCategory;
    ScrollerController* grid = c >= 0 && c < kWearableCategoryCount ? Grid(GO_Category[std::size_t(c)]) : nullptr;
    if (!grid) return;
    bool mark = false;
    // These four categories are marked without asking whether something is worn.
    if (c == C::Eyebrow || c == C::Eye || c == C::Face || c == C::HairFront) {
        mark = true;
    } else if (c == C::PantsJ || c == C::PantsK) {
        // Both pants lists dress one layer: only the list the worn pants came from marks them.
        std::string_view code = m_figure->DrawingName(AvatarLayer::Pants);
        // The first letter of the drawing name tells the lists apart: a name starting with K marks
        // the PantsK grid, and the PantsJ grid is cleared.
        char want = c == C::PantsJ ? 'J' : 'K';
        mark = m_figure->Layer(AvatarLayer::Pants).shown && !code.empty() && code[0] == want;
    } else {
        mark = m_figure->IsWorn(c);
    }
    if (!mark) {
        grid->OnClearSelected();
        return;
    }
    int p = FindEntryByCode(AD_Data[std::size_t(c)].Llist, m_figure->WornCode(c));
    // A negative index is raised to 0, so the first entry gets the mark: -1 becomes 0 and 7 stays
    // 7.
    grid->OnCheckSelected(std::max(p, 0));
}

// The mirror toggle is handed over with the item, so it applies to what is being put on. When
// ChooseClothes returns false, the view and the texts stay as they were.
void AvatarController::OnClickItem(int i) {
    SC_Sounds->PlayClick();
    int c = iCurrentCategory;
    // ChooseClothes puts the body with a pose first for category 11.
    if (!m_figure->ChooseClothes(c, i, bMirrorToggle)) return;
    Sync();
    // Has to follow Sync(), since the panel reads the position from the view's node.
    ShowDebugTexts(i);
}

void AvatarController::OnClickDelete() {
    int c = iCurrentCategory;
    // A refusal returns before the figure, the marks or the texts are touched.
    if (!CanRemove(c)) {
        AI_Controller->FailDelete();
        return;
    }
    SC_Sounds->PlayDelete();
    m_figure->Remove(c);
    Sync();
    if (ScrollerController* g = Grid(GO_Category[std::size_t(c)])) g->OnClearSelected();
    ClearDebugTexts();
}

// Sets the toggle for items chosen from now on; what is already worn is not flipped.
void AvatarController::OnClickMirror() {
    SC_Sounds->PlayClick();
    bMirrorToggle = !bMirrorToggle;
    SetButtonSprite(GO_ButtonMirror, bMirrorToggle ? UiSprite::kMirrorOn : UiSprite::kMirrorOff);
}

void AvatarController::OnClickLayer() {
    int c = iCurrentCategory;
    if (!IsSwitchable(c)) {
        AI_Controller->FailLayer();
        return;
    }
    SC_Sounds->PlayClick();
    // Works on the open category and leaves the grid's mark alone, since the same item stays worn.
    m_figure->SwitchLayer(c);
    Sync();
}

// ---- Colours ----------------------------------------------------------------------------------

const pw::NodeRef& AvatarController::PaletteGrid(int t) const {
    // Any value other than 1 or 2 means skin. ColorIndex() has the same fallback, so the grid and
    // the index belong together.
    return t == 1 ? GO_CategoryColorHair : t == 2 ? GO_CategoryColorEye : GO_CategoryColorSkin;
}

int AvatarController::ColorIndex(int t) const {
    return t == 1 ? m_figure->iColorHairIndex : t == 2 ? m_figure->iColorEyeIndex : m_figure->iColorSkinIndex;
}

// bColorToggle follows the window's active state, and Init() clears both together.
void AvatarController::OnClickColor() {
    SC_Sounds->PlayClick();
    if (bColorToggle) {
        bColorToggle = false;
        GO_WindowColor->setActive(false);
        return;
    }
    bColorToggle = true;
    GO_WindowColor->setActive(true);
    // Marked at each opening, because Init() closes the window without refreshing the marks.
    SelectedColor();
}

void AvatarController::OnClickColorTab(int t) {
    if (t < 0 || t > 2) return;
    SC_Sounds->PlayClick();
    // The order must match PaletteGrid(): skin, hair, eye.
    const pw::NodeRef* tabs[] = {&Img_ColorSkinTab, &Img_ColorHairTab, &Img_ColorEyeTab};
    for (int j = 0; j < 3; ++j) {
        PaletteGrid(j)->setActive(j == t);
        SetButtonSprite(*tabs[j], j == t ? UiSprite::kPaletteTabOpen : UiSprite::kPaletteTabClosed);
    }
    SR_Color = PaletteGrid(t);
    // Compared before iColorTab is updated, so only a press on the palette already open scrolls it
    // to the top.
    if (t == iColorTab) ScrollReset(SR_Color, 1);
    iColorTab = t;
    SelectedColor();
}

void AvatarController::SelectedColor() {
    if (ScrollerController* g = Grid(PaletteGrid(iColorTab))) g->OnCheckSelected(ColorIndex(iColorTab));
}

// Stores the index for the open palette, then applies just that colour to the figure. i is not
// range-checked here.
void AvatarController::OnClickColorItem(int i) {
    SC_Sounds->PlayClick();
    if (iColorTab == 0) {
        m_figure->iColorSkinIndex = i;
        m_figure->ApplyColorSkin();
    } else if (iColorTab == 1) {
        m_figure->iColorHairIndex = i;
        m_figure->ApplyColorHair();
    } else {
        m_figure->iColorEyeIndex = i;
        m_figure->ApplyColorEye();
    }
    Sync();
}

void AvatarController::ScrollReset(const pw::NodeRef& scrollView, int kind) {
    if (!scrollView || !scrollView->scrollView()) return;
    // In normalised scroll positions x = 0 is the left end and y = 1 the top, so kind 1 goes to
    // the top and any other kind ends at y = 0.
    startRoutine(RunScrollReset(scrollView, kind == 1 ? pw::Vec2{0, 1} : pw::Vec2{0, 0}));
}

// Moves the view in a straight line from where it stood to the target. The NodeRef is taken by
// value, because the routine outlives the call that started it.
pw::Routine AvatarController::RunScrollReset(pw::NodeRef view, pw::Vec2 target) {
    pw::Node* n = view.get();
    if (!n) co_return;
    pw::Vec2 from = pw::scrollNormalized(*n);
    float t = 0;
    while (t < kScrollResetSeconds) {
        // The node may be destroyed while the routine waits for a frame, so it is fetched again at
        // each step.
        if (!(n = view.get())) co_return;
        float k = std::clamp(t / kScrollResetSeconds, 0.f, 1.f);
        // With from.x 0.8, target.x 0 and t 0.05, k is 0.25 and x becomes 0.6.
        pw::setScrollNormalized(*n, {from.x + (target.x - from.x) * k, from.y + (target.y - from.y) * k});
        co_await pw::NextFrame{};
        // Counts game time, so the scroll stands still while the game delta is 0.
        t += clock().now().gameDelta;
    }
    // k stays below 1 inside the loop, so the exact end position is set here.
    if ((n = view.get())) pw::setScrollNormalized(*n, target);
}

// ---- Position-adjust panel --------------------------------------------------------------------

void AvatarController::OnClickDebug() {
    SC_Sounds->PlayClick();
    // The panel's own active state serves as the toggle, and the line follows it.
    bool show = !GO_Debug->activeSelf();
    GO_Debug->setActive(show);
    GO_DebugLine->setActive(show);
}

void AvatarController::ClearDebugTexts() {
    for (const pw::NodeRef& t : {Txt_DebugX, Txt_DebugY, Txt_DebugCode}) t->label()->setText("");
}

void AvatarController::ShowDebugTexts(int iButton) {
    // Remembered for OnClickAdjustPosition(), which moves this layer even if another tab has been
    // opened since.
    m_debugLayer = BaseLayerOf(iCurrentCategory);
    GO_DebugObject = m_view.Node(m_debugLayer);
    // Without a node the old texts stay, and position presses have nothing to move.
    if (!GO_DebugObject) return;
    Txt_DebugCode->label()->setText(std::to_string(iButton) + "   " + std::string(m_figure->DrawingName(m_debugLayer)));
    Txt_DebugX->label()->setText(Number(GO_DebugObject->localPosition().x));
    Txt_DebugY->label()->setText(Number(GO_DebugObject->localPosition().y));
}

void AvatarController::OnClickAdjustPosition(int d) {
    SC_Sounds->PlayClick();
    if (!GO_DebugObject) return;   // nothing pressed on this screen yet
    // A reference, so the lines below also update the figure's own V_ClothesPosition.
    pw::Vec3& v = m_figure->V_ClothesPosition;
    // Starting from the node's current position makes presses add up: from (10, 5), d = 2 gives
    // (10, 6), and a second press gives (10, 7). Values outside 0 to 3 move nothing.
    v = GO_DebugObject->localPosition();
    if (d == 0) v.x -= 1;
    else if (d == 1) v.x += 1;
    else if (d == 2) v.y += 1;
    else if (d == 3) v.y -= 1;
    // Written to the layer so that Sync() moves the node, where the next press reads it back.
    // ASaveData has no position member, so the shift is not part of the saved record.
    m_figure->Layer(m_debugLayer).position = v;
    Sync();
    Txt_DebugX->label()->setText(Number(v.x));
    Txt_DebugY->label()->setText(Number(v.y));
}

// ---- Leaving, reset, banner -------------------------------------------------------------------

void AvatarController::OnClickScene() {
    SC_Sounds->PlayClick();
    // Raises the return question; the leaving itself is done by GoScene() below.
    AI_Controller->GoScene();
}

void AvatarController::GoScene() {
    // Both ways out load the same screen, and this state is what tells them apart: 1 here, 0 in
    // Exit(). It has to be set before the load.
    S_Singleton->SetLoadState(1);
    screens().load("03.Loading");
}

void AvatarController::Exit() {
    S_Singleton->SetLoadState(0);
    screens().load("03.Loading");
}

// The status goes back to the caller, which has to deal with a failed save; nothing is shown here.
pw::Status AvatarController::SaveData() { return BF_SaveLoad.SaveData(prefs(), *m_figure); }

// Returns the figure and the editor's controls to their starting state. The control state is reset
// by hand because the screen is not loaded again.
void AvatarController::Init() {
    // The colour window closes and opens again on the skin palette.
    bColorToggle = false;
    GO_WindowColor->setActive(false);
    GO_CategoryColorSkin->setActive(true);
    GO_CategoryColorHair->setActive(false);
    GO_CategoryColorEye->setActive(false);
    SR_Color = GO_CategoryColorSkin;
    SetButtonSprite(Img_ColorSkinTab, UiSprite::kPaletteTabOpen);
    SetButtonSprite(Img_ColorHairTab, UiSprite::kPaletteTabClosed);
    SetButtonSprite(Img_ColorEyeTab, UiSprite::kPaletteTabClosed);
    // Must agree with the palette shown above, or the next tab press would be taken for the wrong
    // tab.
    iColorTab = 0;
    // The default figure, the first category's tools and tab, the mirror off.
    m_figure->Reset();
    Sync();
    SetToolButtons(0);
    bMirrorToggle = false;
    SetButtonSprite(GO_ButtonMirror, UiSprite::kMirrorOff);
    // Closes the current tab before opening tab 0. If tab 0 is already current, it is closed and
    // opened again, so it still ends up open.
    SetTabSprite(iCurrentCategory, false);
    GO_Category[std::size_t(iCurrentCategory)]->setActive(false);
    SetTabSprite(0, true);
    iCurrentCategory = 0;
    GO_Category[0]->setActive(true);
    ClearDebugTexts();
    // Needs both the reset figure and category 0 in place, as it reads the two.
    SelectedItem();
}

void AvatarController::ShowBanner() {
    // The advert and its node are switched together, here and in HideBanner().
    S_Singleton->ShowBannerAD();
    GO_BannerAds->setActive(true);
}

void AvatarController::HideBanner() {
    S_Singleton->HideBannerAD();
    GO_BannerAds->setActive(false);
}

// Connects the members to the screen's nodes and the buttons to their handlers. SR_Color and
// GO_DebugObject are not bound, because the code points them at nodes while it runs.
void AvatarController::Bind(pw::Binder<AvatarController>& b) {
    BIND_CONTROLLER(b, SC_Sounds);
    BIND_CONTROLLER(b, AI_Controller);
    BIND_ATLAS(b, SA_UI);
    // Bound with the same count that OnClickCategory() checks against, so an accepted index fits
    // both this list and the tabs.
    BIND_NODES(b, GO_Category, kWearableCategoryCount);
    BIND_NODES(b, Img_Category, kWearableCategoryCount);
    BIND_NODE(b, GO_CategoryColorSkin);
    BIND_NODE(b, GO_CategoryColorHair);
    BIND_NODE(b, GO_CategoryColorEye);
    BIND_NODE(b, Img_ColorSkinTab);
    BIND_NODE(b, Img_ColorHairTab);
    BIND_NODE(b, Img_ColorEyeTab);
    BIND_NODE(b, SR_Tabs);
    BIND_NODE(b, GO_MenuPanel);
    BIND_NODE(b, GO_SubMenu);
    BIND_NODE(b, Txt_Init);
    BIND_NODE(b, Txt_Settings);
    BIND_NODE(b, Txt_Tutorial);
    BIND_NODE(b, Txt_MoreApps);
    BIND_NODE(b, Txt_Exit);
    BIND_NODE(b, GO_WindowSetting);
    BIND_NODE(b, GO_WindowTutorial);
    BIND_NODE(b, GO_WindowMoreApps);
    BIND_NODE(b, GO_WindowInfo);
    BIND_NODE(b, GO_WindowColor);
    BIND_NODE(b, GO_ButtonDelete);
    BIND_NODE(b, GO_ButtonLayer);
    BIND_NODE(b, GO_ButtonMirror);
    BIND_NODE(b, GO_ButtonDebug);
    BIND_NODE(b, GO_BannerAds);
    BIND_NODE(b, GO_Debug);
    BIND_NODE(b, GO_DebugLine);
    BIND_NODE(b, Txt_DebugX);
    BIND_NODE(b, Txt_DebugY);
    BIND_NODE(b, Txt_DebugCode);
    BIND_HANDLER(b, OnClickMenu);
    BIND_HANDLER(b, OnClickInit);
    BIND_HANDLER(b, OnClickSetting);
    BIND_HANDLER(b, OnClickTutorial);
    BIND_HANDLER(b, OnClickMoreApps);
    BIND_HANDLER(b, OnClickExit);
    // OnClickItem() and OnClickColorItem() are not bound here; they are overrides, called through
    // a base class.
    BIND_HANDLER(b, OnClickCategory);
    BIND_HANDLER(b, OnClickDelete);
    BIND_HANDLER(b, OnClickMirror);
    BIND_HANDLER(b, OnClickLayer);
    BIND_HANDLER(b, OnClickColor);
    BIND_HANDLER(b, OnClickColorTab);
    BIND_HANDLER(b, OnClickDebug);
    BIND_HANDLER(b, OnClickAdjustPosition);
    BIND_HANDLER(b, OnClickScene);
    BIND_HANDLER(b, OnClickSurprise);
}
