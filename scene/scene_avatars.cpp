// SPDX-License-Identifier: MIT
// The avatar strip of the scene editor and the avatars placed from it or from a stored scene.

#include "avatar/saved_avatars.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/base/log.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "platform/screen/screen_manager.h"
#include "scene/s_info_controller.h"
#include "scene/scene_controller.h"

namespace {

// A figure outside the scene (the strip's previews) draws 3000 above its own layer orders.
constexpr int kOutsideSceneOrder = 3000;
// Where a placed copy's figure stands inside its avatar node.
constexpr pw::Vec3 kFigureOffset{0, -85, 0};
// The figure's layout is drawn for the avatar editor's stage; in the scene it stands smaller.
constexpr float kSceneFigureScale = 0.42f;

// The shift is relative to the present orders, so calling this twice moves the pictures by twice
// delta.
void AddOrders(pw::Node& root, int delta) {
    root.visit([delta](pw::Node& n) { if (n.picture()) n.picture()->order += delta; });
}

} // namespace

void SceneController::AvatarCategory() {
    if (GO_Category_Avatar) GO_Category_Avatar->setActive(true);
    if (GO_Category_Items) GO_Category_Items->setActive(false);
    iCurrentData = S_Singleton->GetCurrentData();
    // The current slot decides which page opens: slot 4 gives page index 1 with slots 3, 4 and 5.
    ShowPage(AvatarStrip::PageOfSlot(iCurrentData));
}

// Changes page number, slots, labels and previews together, so position k stands for slot
// iSlot[k]. The page is not clamped here; PageAt and PageOfSlot have done that.
void SceneController::ShowPage(const AvatarStrip::Page& page) {
    iCurrentPage = page.iPage;
    iSlot = page.slots;
    if (GO_InputField) pw::setFieldText(*GO_InputField, std::to_string(iCurrentPage + 1));
    for (std::size_t k = 0; k < iSlot.size(); ++k) {
        if (pw::Node* t = Txt_Data[k].get(); t && t->label()) t->label()->setText(AvatarStrip::SlotLabel(iSlot[k]));
        LoadSlot(int(k), iSlot[k]);
    }
}

void SceneController::OnClickNextAvatar() {
    SC_Sounds->PlayClick();
    // iCurrentPage is 0-based, so the strip stops at 998 instead of wrapping round. The click
    // sounds either way.
    if (iCurrentPage + 1 >= AvatarStrip::iSavePageMax) return;
    ShowPage(AvatarStrip::PageAt(iCurrentPage + 1));
}

void SceneController::OnClickBeforeAvatar() {
    SC_Sounds->PlayClick();
    if (iCurrentPage - 1 < 0) return;
    ShowPage(AvatarStrip::PageAt(iCurrentPage - 1));
}

void SceneController::CallbackSearchPage() {
    pw::InputField* field = GO_InputField ? GO_InputField->inputField() : nullptr;
    if (!field) return;
    if (field->text.empty()) {
        // The field empties itself when tapped: tapped and left without a number, the page
        // stays and there is nothing to tell.
        pw::setFieldText(*GO_InputField, std::to_string(iCurrentPage + 1));
        return;
    }
    std::optional<int> a = AvatarStrip::ParsePageNumber(field->text);
    if (!a) {
        if (GO_InputField) pw::setFieldText(*GO_InputField, std::to_string(iCurrentPage + 1));
        SI_Controller->FailedSearch();
        return;
    }
    ShowPage(AvatarStrip::PageAt(*a - 1));
}

void SceneController::DrawFigure(AvatarFigure& figure, AvatarFigureView& view, const ASaveData& record) {
    // Start from the figure as the layout draws it, so nothing of an earlier record stays.
    figure.SetBodyDrawing(false);
    ApplyRecordToFigure(record, figure);
    view.Sync(figure);
}

void SceneController::LoadSlot(int k, int n) {
    if (k < 0 || k >= AvatarStrip::iSlotMax) return;
    auto ks = std::size_t(k);
    // A slot number outside 0 to 2996 is shown as free and never looked up.
    AvatarSlot slot = n >= 0 && n < AvatarStrip::iSaveDataMax ? m_avatarSlots.Read(prefs(), n) : AvatarSlot{};
    ASD_Data[ks] = slot.record;
    SlotLook look = slot.look;
    // Kept for OnClickAvatarSlot, which decides from it whether a click adds, places or refuses.
    slotLook[ks] = look;
    GO_AvatarImg[ks]->setActive(look == SlotLook::Used);
    GO_EmptyImg[ks]->setActive(look == SlotLook::Empty);
    GO_DamagedImg[ks]->setActive(look == SlotLook::Damaged);
    // A damaged slot keeps its edit and delete buttons, so the player can still replace or free
    // it.
    GO_AvatarEditButton[ks]->setActive(look != SlotLook::Empty);
    GO_AvatarDeleteButton[ks]->setActive(look != SlotLook::Empty);
    // Only a used slot has a record, and DrawFigure takes it by reference, so the other looks must
    // leave here.
    if (look != SlotLook::Used) return;
    Preview& p = m_preview[ks];
    DrawFigure(*p.figure, p.view, *ASD_Data[ks]);
    // Done after drawing, on the orders the figure has by then: a picture at 12 goes to 3012.
    if (pw::Node* root = GO_AvatarImg[ks].get()) AddOrders(*root, kOutsideSceneOrder);
}

void SceneController::OnClickAvatarSlot(int k) {
    if (k < 0 || k >= AvatarStrip::iSlotMax) return;
    auto ks = std::size_t(k);
    SC_Sounds->PlayClick();
    iSlotSelected = k;
    iCurrentData = iSlot[ks];
    S_Singleton->SetCurrentData(iCurrentData);
    if (slotLook[ks] == SlotLook::Empty) {
        OnClickAvatarAdd(k);
        return;
    }
    if (slotLook[ks] == SlotLook::Damaged || !ASD_Data[ks]) {
        SI_Controller->AvatarDamaged(AvatarStrip::SlotLabel(iSlot[ks]));
        return;
    }
    if (int(GetListAvatar().size()) > iMaxAvatarCount - 1) {
        SI_Controller->LimitAvatarMaxcount(iMaxAvatarCount);
        return;
    }
    int before = int(GetListAvatar().size());
    // The record is never changed: shared with the strip.
    pw::Node* made = PlaceObject(PlacedObject{.iCategory = SceneCategory::Avatar, .bMirror = bMirrorToggle,
                                              .avatar = ASD_Data[ks], .iAvatarSlot = iSlot[ks]},
                                 kSceneCategories[0].prefab);
    if (!made) return;
    // The copy of what the position shows: the same record drawn on a new figure.
    pw::Node* figure = screens().instantiate("Prefab/AvatarFigure", *made);
    if (figure) {
        figure->setName("Avatar" + std::to_string(before));
        figure->setLocalPosition(kFigureOffset);
        figure->setLocalScale({kSceneFigureScale, kSceneFigureScale, 1});
        AvatarFigure model = *m_preview[ks].figure;
        AvatarFigureView view;
        if (auto st = view.Bind(*figure, resources()); st) view.Sync(model);
    }
    ChangeAvatarName();
    made->setActive(true);
    SyncFromNode(m_scene.of(SceneCategory::Avatar).back());
}

void SceneController::LoadAvatar(const ASaveData& record, int x, int y) {
    bool mirror = m_nextMirror[SceneCategory::Avatar];
    m_nextMirror[SceneCategory::Avatar] = false;
    PlaceRecord(PlacedObject{.iCategory = SceneCategory::Avatar, .bMirror = mirror, .position = {float(x), float(y)},
                             .avatar = std::make_shared<const ASaveData>(record.Clone())});
}

void SceneController::ChangeAvatarName() {
    const PlacedList& list = GetListAvatar();
    for (std::size_t i = 0; i < list.size(); ++i) {
        pw::Node* n = list[i].get();
        // An empty entry is skipped but still uses up its index, so names match list positions:
        // with entry 1 gone, the others are 0 and 2.
        if (!n) continue;
        // DragDropController recognises avatars by this prefix; under another name a drag would go
        // to DragBegin instead of DragAvatarBegin.
        n->setName("Image_Avatar" + std::to_string(i));
        pw::Vec3 p = n->localPosition();
        n->setLocalPosition({p.x, p.y, float(i)});
        n->visit([i](pw::Node& d) {
            // Each avatar has a band of 100 orders: 215 on avatar 1 becomes 15 + 100 = 115, and
            // renumbering again leaves it there. Orders within one figure must span less than one
            // hundred to keep their sequence.
            if (d.picture()) d.picture()->order = AvatarStrip::RenumberedOrder(d.picture()->order, int(i));
        });
    }
}

// k must already be 0 to 2, as it is when OnClickAvatarSlot calls this; the click sound has been
// played there too.
void SceneController::OnClickAvatarAdd(int k) {
    S_Singleton->SetAvatarEdit(iSlot[std::size_t(k)]);
    SI_Controller->AvatarAdd(AvatarStrip::SlotLabel(iSlot[std::size_t(k)]));
}

void SceneController::OnClickAvatarEdit(int k) {
    if (k < 0 || k >= AvatarStrip::iSlotMax) return;
    SC_Sounds->PlayClick();
    S_Singleton->SetAvatarEdit(iSlot[std::size_t(k)]);
    SI_Controller->AvatarEdit(AvatarStrip::SlotLabel(iSlot[std::size_t(k)]));
}

void SceneController::OnClickAvatarDelete(int k) {
    if (k < 0 || k >= AvatarStrip::iSlotMax) return;
    SC_Sounds->PlayClick();
    // The deletion runs later and without arguments, so both parts are stored now: the strip
    // position to redraw and, below, the slot to empty.
    iSlotSelected = k;
    S_Singleton->SetAvatarEdit(iSlot[std::size_t(k)]);
    SI_Controller->AvatarDelete(AvatarStrip::SlotLabel(iSlot[std::size_t(k)]));
}

void SceneController::AvatarAddEdit() {
    // Back from dress-up, the strip opens on the page of the girl just made or edited, where the
    // player was; an edit from page 2 would otherwise come back to the page last tapped.
    S_Singleton->SetCurrentData(S_Singleton->GetAvatarEdit());
    S_Singleton->SetLoadState(2);
    screens().load("03.Loading");
}

void SceneController::AvatarDelete() {
    int n = S_Singleton->GetAvatarEdit();
    if (n < 0 || n >= AvatarStrip::iSaveDataMax) return;
    // Written at once: a slot that still holds its girl on disk is never shown as free.
    if (auto s = prefs().writeNow({{AvatarSlotKey(n), pw::PrefValue(std::string("empty"))}}); !s) {
        pw::logError("scene editor: " + s.error());
        SI_Controller->AvatarDeleteFailed(AvatarStrip::SlotLabel(n));
        return;
    }
    // Without this, Read could return the record decoded before the deletion and the strip would
    // go on showing it. It follows the successful write, so a failed one leaves the decoded slot
    // as it was.
    m_avatarSlots.Forget(n);
    LoadSlot(iSlotSelected, n);
}
