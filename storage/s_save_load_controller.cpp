// SPDX-License-Identifier: MIT
#include "storage/s_save_load_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/renderer.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/resources.h"
#include "platform/screen/screen_manager.h"
#include "platform/time/frame_time.h"
#include "storage/save_load_window.h"
#include "storage/scene_slots.h"
#include "storage/scene_transform.h"

namespace {

constexpr int kMaxAvatars = kSSaveDataAvatarLength;
constexpr int kMaxItems = kSSaveDataObjectLength;
/// The tint of the plain picture shown for a thumbnail that cannot be decoded.
constexpr pw::Color kPlaceholderTint{0.85f, 0.82f, 0.88f, 1};

struct ObjectColumns {
    int category;
    int32_t SSaveData::*count;
    SSaveData::Strings SSaveData::*names;
    SSaveData::Ints SSaveData::*xs;
    SSaveData::Ints SSaveData::*ys;
    SSaveData::Bools SSaveData::*mirrors;
};

// Object categories in the order they are saved and loaded.
constexpr ObjectColumns kObjects[] = {
    {1, &SSaveData::iCountEtc, &SSaveData::sEtc, &SSaveData::iEtcX, &SSaveData::iEtcY, &SSaveData::bMEtc},
    {2, &SSaveData::iCountPet, &SSaveData::sPet, &SSaveData::iPetX, &SSaveData::iPetY, &SSaveData::bMPet},
    {3, &SSaveData::iCountSpeechBubble, &SSaveData::sSpeechBubble, &SSaveData::iSpeechBubbleX,
     &SSaveData::iSpeechBubbleY, &SSaveData::bMSpeechBubble},
    {4, &SSaveData::iCountFont, &SSaveData::sFont, &SSaveData::iFontX, &SSaveData::iFontY, &SSaveData::bMFont},
};
constexpr int kSpeechBubble = 3;

std::string LastPathElement(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <typename V>
void Clear(V& v, int count, typename V::value_type value) {
    for (int i = 0; i < count && i < int(v.size()); ++i) v[std::size_t(i)] = value;
}

} // namespace

std::string TitleAsShown(std::string stored) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if ((static_cast<unsigned char>(stored[i]) & 0xC0) != 0x80 && ++chars > std::size_t(SceneSlots::kTitleMaxLength)) {
            stored.resize(i);
            break;
        }
    return stored;
}

std::string StoredNameOf(const pw::Node& node) {
    pw::Node& n = const_cast<pw::Node&>(node);
    std::string sprite = n.picture() ? n.picture()->name() : std::string();
    const pw::AnimationPlayer* anim = n.animation();
    bool animated = sprite.size() > 4 ? sprite[4] != '0' : anim && anim->clip;
    if (animated && anim && anim->clip) return LastPathElement(anim->clip->path);
    return sprite;
}

int32_t StoredCoordinate(float v) {
    if (std::isnan(v)) return 0;
    constexpr float lo = float(std::numeric_limits<int32_t>::min());
    constexpr float hi = 2147483520.f;   // the largest float below 2^31
    return int32_t(std::trunc(std::clamp(v, lo, hi)));
}

SaveLoadHost* SSaveLoadController::Host() {
    if (!m_host) m_host = screens().root()->behaviourBelow<SaveLoadHost>();
    return m_host;
}

SaveLoadWindow* SSaveLoadController::Window() { return GO_SaveLoad ? GO_SaveLoad->behaviour<SaveLoadWindow>() : nullptr; }

int SSaveLoadController::SlotAt(int p) const {
    switch (p) {
    case 0: return iSlot1;
    case 1: return iSlot2;
    case 2: return iSlot3;
    default: return -1;
    }
}

void SSaveLoadController::start() {
    sSaveScene.assign(std::size_t(iSaveDataMax), std::string(SceneSlots::kEmpty));
    SaveLoadHost* host = Host();
    pw::PrefStore& store = prefs();
    // Free or used from each value's length; only five-byte values are read ("empty" is five).
    const std::size_t emptyLength = SceneSlots::kEmpty.size();
    int used = 0;
    for (int n = 0; n < iSaveDataMax; ++n) {
        std::string key = SceneDataKey(n);
        std::optional<std::size_t> length = store.stringSize(key);
        std::string& entry = sSaveScene[std::size_t(n)];
        if (!length) entry = SceneSlots::kEmpty;   // absent (or not text): the default
        else if (*length == emptyLength) entry = store.getString(key, SceneSlots::kEmpty);
        else entry.clear();   // used; read when loaded
        used += entry != SceneSlots::kEmpty;
    }
    if (host && !host->GetEyeColorBugFix()) {
        // The one-time reset of stored scenes was made for scenes of an older release, and this
        // game has none: every scene, title and picture in its store is the player's own. A store
        // without the flag (a salvaged one, one whose flag was deleted or rewritten, a second
        // window at first start) keeps them all; only the flag is set.
        if (used > 0)
            pw::logWarning("scene slots: the one-time reset flag was not set; " + std::to_string(used) +
                           " saved scenes kept as they are");
        host->SetEyeColorBugFix(true);
    }
    SSD_Data.InitAvatars(kMaxAvatars);
    SSD_Data.InitItems(kMaxItems);
    for (const pw::NodeRef& title : IF_Title)
        if (title && title->inputField()) title->inputField()->maxLength = SceneSlots::kTitleMaxLength;
}

// --- storage ---------------------------------------------------------------------------------

const std::string& SSaveLoadController::SceneText(int n) {
    std::string& entry = sSaveScene[std::size_t(n)];
    if (!entry.empty()) return entry;
    // A text far beyond any real scene is damage: it is refused without being read.
    std::optional<std::size_t> length = prefs().stringSize(SceneDataKey(n));
    if (length && *length <= SceneSlots::kSceneTextLimit) entry = prefs().getString(SceneDataKey(n), "");
    return entry;
}

void SSaveLoadController::SaveAvatar(int i, const SavedAvatarColumns& a) {
    if (i < 0 || i >= int(SSD_Data.iAvatarX.size())) return;
    auto at = std::size_t(i);
    for (std::size_t k = 0; k < a.parts.size(); ++k) (SSD_Data.*kSSaveDataAvatarParts[k])[at] = a.parts[k];
    for (std::size_t k = 0; k < a.colors.size(); ++k) (SSD_Data.*kSSaveDataAvatarColors[k])[at] = a.colors[k];
    for (std::size_t k = 0; k < a.mirrors.size(); ++k) (SSD_Data.*kSSaveDataAvatarMirrors[k])[at] = a.mirrors[k];
    for (std::size_t k = 0; k < a.layers.size(); ++k) (SSD_Data.*kSSaveDataAvatarLayers[k])[at] = a.layers[k];
}

void SSaveLoadController::FillRecord() {
    SaveLoadHost& host = *Host();
    SSaveData& d = SSD_Data;
    // The entries the last save used go back to null, 0 and false.
    for (const ObjectColumns& o : kObjects) {
        int count = d.*o.count;
        Clear(d.*o.names, count, NullableString{});
        if (o.category == kSpeechBubble) Clear(d.sSpeechBubbleText, count, NullableString{});
        Clear(d.*o.xs, count, 0);
        Clear(d.*o.ys, count, 0);
        Clear(d.*o.mirrors, count, false);
    }
    Clear(d.iAvatarX, d.iCountAvatar, 0);
    Clear(d.iAvatarY, d.iCountAvatar, 0);
    Clear(d.bMAvatar, d.iCountAvatar, false);
    d.iCountAvatar = d.iCountEtc = d.iCountPet = d.iCountSpeechBubble = d.iCountFont = 0;

    std::vector<pw::Node*> avatars = host.GetList(0);
    d.iCountAvatar = std::min(int(avatars.size()), kMaxAvatars);
    for (int i = 0; i < d.iCountAvatar; ++i) {
        SaveAvatar(i, host.GetListAvatarInfo(i));
        pw::Vec3 p = avatars[std::size_t(i)]->localPosition();
        d.iAvatarX[std::size_t(i)] = StoredCoordinate(p.x);
        d.iAvatarY[std::size_t(i)] = StoredCoordinate(p.y);
        d.bMAvatar[std::size_t(i)] = host.GetListM(0, i);
    }
    for (const ObjectColumns& o : kObjects) {
        std::vector<pw::Node*> nodes = host.GetList(o.category);
        int count = std::min(int(nodes.size()), kMaxItems);
        d.*o.count = count;
        for (int i = 0; i < count; ++i) {
            pw::Node& n = *nodes[std::size_t(i)];
            auto at = std::size_t(i);
            (d.*o.names)[at] = StoredNameOf(n);
            if (o.category == kSpeechBubble) {
                pw::Node* field = n.find("IF_SpeechBubble");
                d.sSpeechBubbleText[at] = field && field->inputField() ? field->inputField()->text : std::string();
            }
            pw::Vec3 p = n.localPosition();
            (d.*o.xs)[at] = StoredCoordinate(p.x);
            (d.*o.ys)[at] = StoredCoordinate(p.y);
            (d.*o.mirrors)[at] = host.GetListM(o.category, i);
        }
    }
    d.iBackgroundIndex = host.GetBackgroundIndex();
}

void SSaveLoadController::SaveData(int iPosition) {
    SaveLoadHost* host = Host();
    int n = iCurrentSceneData;
    if (!host || n < 0 || n >= iSaveDataMax) return;
    const bool bOldSceneStored = prefs().has(SceneDataKey(n));
    const std::string sOldScene = prefs().getString(SceneDataKey(n), SceneSlots::kEmpty);
    std::optional<std::string> sOldImage;
    if (prefs().has(SceneImageKey(n))) sOldImage = prefs().getString(SceneImageKey(n), "");
    m_transformBefore = StoredTransform(n);

    if (!CaptureImage()) prefs().setString(SceneImageKey(n), "");
    FillRecord();
    std::string text = SSaveDataToBase64(SSD_Data);
    sSaveScene[std::size_t(n)] = text;
    prefs().setString(SceneDataKey(n), text);
    // Sizes and turns beside the record, in the same flush; a scene of plain objects keeps none,
    // so no text of an earlier scene in this slot is left to be matched against it.
    if (SceneTransforms t = host->GetTransforms(); t.IsIdentity()) prefs().remove(SceneTransformKey(n));
    else prefs().setString(SceneTransformKey(n), SceneTransformsToText(t));
    // The window reopens where the player last saved.
    const int iOldCurrent = host->GetCurrentSceneData();
    host->SetCurrentSceneData(n);
    // Flushed at once: a scene the window shows as saved survives a kill or a power cut.
    if (!FlushOrRestore(n, sOldScene, sOldImage, bOldSceneStored)) {
        host->SetCurrentSceneData(iOldCurrent);   // a later flush must not point at a save that failed
        host->SaveFailed();
    }
    if (SlotAt(iPosition) == n) ShowSlot(iPosition, n);
}

bool SSaveLoadController::FlushOrRestore(int n, const std::string& sOldScene, const std::optional<std::string>& sOldImage,
                                         bool bOldSceneStored) {
    const std::optional<std::string> sOldTransform = m_transformBefore;
    m_transformBefore.reset();
    pw::Status s = prefs().flush();
    if (s) return true;
    pw::logError("scene slot " + std::to_string(n) + " not saved: " + s.error());
    // Pending again with what the file still holds, so a later flush changes nothing.
    sSaveScene[std::size_t(n)] = sOldScene;
    // A slot never saved goes back to holding nothing, not an "empty" a later flush would write.
    if (bOldSceneStored) prefs().setString(SceneDataKey(n), sOldScene);
    else prefs().remove(SceneDataKey(n));
    if (sOldImage) prefs().setString(SceneImageKey(n), *sOldImage);
    else prefs().remove(SceneImageKey(n));
    if (sOldTransform) prefs().setString(SceneTransformKey(n), *sOldTransform);
    else prefs().remove(SceneTransformKey(n));
    return false;
}

std::optional<std::string> SSaveLoadController::StoredTransform(int n) {
    if (!prefs().has(SceneTransformKey(n))) return std::nullopt;
    std::optional<std::size_t> length = prefs().stringSize(SceneTransformKey(n));
    if (!length || *length > SceneSlots::kSceneTextLimit) return std::string();   // damaged: read as nothing
    return prefs().getString(SceneTransformKey(n), "");
}

void SSaveLoadController::DeleteData(int iPosition) {
    SaveLoadHost* host = Host();
    int n = SlotAt(iPosition);
    if (!host || n < 0 || n >= iSaveDataMax) return;
    if (GO_ScreenShot[std::size_t(iPosition)]) GO_ScreenShot[std::size_t(iPosition)]->setActive(false);
    iCurrentSceneData = n;
    const bool bOldSceneStored = prefs().has(SceneDataKey(n));
    const std::string sOldScene = prefs().getString(SceneDataKey(n), SceneSlots::kEmpty);
    std::optional<std::string> sOldImage;
    if (prefs().has(SceneImageKey(n))) sOldImage = prefs().getString(SceneImageKey(n), "");
    const std::string sOldTitle = prefs().getString(SceneTitleKey(n), "");

    sSaveScene[std::size_t(n)] = std::string(SceneSlots::kEmpty);
    prefs().setString(SceneDataKey(n), SceneSlots::kEmpty);
    if (pw::Node* title = IF_Title[std::size_t(iPosition)].get(); title && title->inputField()) {
        title->inputField()->text.clear();
        pw::refreshField(*title);
    }
    prefs().setString(SceneTitleKey(n), "");
    prefs().setString(SceneImageKey(n), "");
    m_transformBefore = StoredTransform(n);
    prefs().remove(SceneTransformKey(n));
    if (!FlushOrRestore(n, sOldScene, sOldImage, bOldSceneStored)) {
        prefs().setString(SceneTitleKey(n), sOldTitle);
        RefreshPage();
        host->DeleteFailed();
    }
}

pw::Result<SSaveData> SSaveLoadController::DecodeScene(const std::string& text) {
    if (text.size() > SceneSlots::kSceneTextLimit) return pw::fail("scene text too long");
    auto record = SSaveDataFromBase64(text);
    if (!record) return record;
    const SSaveData& d = *record;
    if (d.iCountAvatar > kMaxAvatars) return pw::fail("more than ", std::to_string(kMaxAvatars), " avatars");
    for (const ObjectColumns& o : kObjects)
        if (d.*o.count > kMaxItems) return pw::fail("more than ", std::to_string(kMaxItems), " objects of a kind");
    return record;
}

void SSaveLoadController::OnClickLoad(int iPosition) {
    SaveLoadHost* host = Host();
    if (!host) return;
    if (int s = SlotAt(iPosition); s >= 0) iCurrentSceneData = s;
    int n = iCurrentSceneData;
    if (n < 0 || n >= iSaveDataMax) return;
    if (SlotFree(n)) {
        host->LoadEmpty();
        return;
    }
    auto record = DecodeScene(SceneText(n));
    if (!record) {
        pw::logError("scene slot " + std::to_string(n) + " cannot be loaded: " + record.error());
        host->LoadFailed();
        return;
    }
    SSD_Data = std::move(*record);
    LoadRecord(SSD_Data);
    const std::optional<std::string> transform = StoredTransform(n);
    host->ApplyTransforms(SceneTransformsFor(transform ? std::optional<std::string_view>(*transform) : std::nullopt,
                                             {std::size_t(SSD_Data.iCountAvatar), std::size_t(SSD_Data.iCountEtc),
                                              std::size_t(SSD_Data.iCountPet), std::size_t(SSD_Data.iCountSpeechBubble),
                                              std::size_t(SSD_Data.iCountFont)}));
    host->SetCurrentSceneData(n);
    (void)prefs().flush();   // only the page the window opens at; the scene itself is unchanged
    if (SaveLoadWindow* w = Window()) w->OnClickSaveLoadExit();
}

SSaveData SSaveLoadController::MakeRecord() {
    // The working record keeps what earlier saves left past the counts, as the stored form
    // expects of the next save: a snapshot is made from a copy and the record is put back.
    SSaveData kept = SSD_Data;
    FillRecord();
    SSaveData now = std::move(SSD_Data);
    SSD_Data = std::move(kept);
    return now;
}

void SSaveLoadController::LoadRecord(const SSaveData& d) {
    SaveLoadHost* host = Host();
    if (!host) return;
    host->InitMultiItems();
    for (int i = 0; i < d.iCountAvatar; ++i) {
        host->AddListM(0, d.bMAvatar[std::size_t(i)]);
        host->LoadAvatar(d, i);
    }
    for (const ObjectColumns& o : kObjects)
        for (int i = 0; i < d.*o.count; ++i) {
            auto at = std::size_t(i);
            // Placing reads the last flag of its category's mirror list.
            host->AddListM(o.category, (d.*o.mirrors)[at]);
            const NullableString text = o.category == kSpeechBubble ? d.sSpeechBubbleText[at] : NullableString{};
            LoadDataMultiItem(o.category, (d.*o.names)[at], (d.*o.xs)[at], (d.*o.ys)[at], text.value_or(""));
        }
    if (d.iCountAvatar > 0) host->ChangeAvatarName();
    for (const ObjectColumns& o : kObjects)
        if (d.*o.count > 0) host->LoadChangeItemsName(o.category);
    host->ApplyBackground(d.iBackgroundIndex);
    host->SelectedItem();
}

void SSaveLoadController::LoadDataMultiItem(int iCategory, const NullableString& sName, int iX, int iY,
                                             const std::string& sText) {
    SaveLoadHost* host = Host();
    if (!host) return;
    const std::vector<std::string>& codes = host->CatalogueCodes(iCategory);
    // Bubbles take two entries each (the bubble, then its text style); only bubbles are candidates.
    const int step = iCategory == kSpeechBubble ? 2 : 1;
    int k = 0;
    if (sName)
        for (int e = 0; e < int(codes.size()); e += step)
            if (codes[std::size_t(e)] == *sName) {
                k = e;
                break;
            }
    host->LoadMultiItem(iCategory, k, iX, iY, sText);
}

// --- window ----------------------------------------------------------------------------------

void SSaveLoadController::InitSaveLoad() {
    SaveLoadHost* host = Host();
    if (GO_SaveLoad) GO_SaveLoad->setActive(true);
    int c = host ? host->GetCurrentSceneData() : 0;
    if (c < 0 || c >= iSaveDataMax) c = 0;   // a damaged stored value opens page 1
    iCurrentSceneData = c;
    SetPage(c / iSlotMax);
}

void SSaveLoadController::SetPage(int iPage) {
    iCurrentPage = iPage;
    iSlot1 = iPage * iSlotMax;
    iSlot2 = iSlot1 + 1;
    iSlot3 = iSlot1 + 2;
    RefreshPage();
}

void SSaveLoadController::RefreshPage() {
    for (int p = 0; p < iSlotMax; ++p) {
        int n = SlotAt(p);
        if (pw::Node* label = Txt_Data[std::size_t(p)].get(); label && label->label())
            label->label()->setText(FormatSlotNumber(n + 1));
    }
    if (IF_Page && IF_Page->inputField()) {
        IF_Page->inputField()->text = std::to_string(iCurrentPage + 1);
        pw::refreshField(*IF_Page);
    }
    for (int p = 0; p < iSlotMax; ++p) {
        // Shown exactly as stored, no character dropped; only a stored text longer than any title
        // could be typed (a damaged or foreign store) is cut to the title length.
        if (pw::Node* title = IF_Title[std::size_t(p)].get(); title && title->inputField()) {
            title->inputField()->text = TitleAsShown(prefs().getString(SceneTitleKey(SlotAt(p)), ""));
            pw::refreshField(*title);
        }
    }
    for (int p = 0; p < iSlotMax; ++p) ShowSlot(p, SlotAt(p));
}

void SSaveLoadController::OnClickNext() {
    if (SaveLoadHost* host = Host()) host->PlayClick();
    if (iCurrentPage + 1 >= iSavePageMax) return;
    SetPage(iCurrentPage + 1);
}

void SSaveLoadController::OnClickBefore() {
    if (SaveLoadHost* host = Host()) host->PlayClick();
    if (iCurrentPage - 1 < 0) return;
    SetPage(iCurrentPage - 1);
}

void SSaveLoadController::onFrame(const pw::FrameTime&) {
    TurnPagesByWheel();
    bool focused = IF_Page && input().focusedField() == IF_Page;
    if (focused && !m_pageFocused && IF_Page->inputField()) {
        IF_Page->inputField()->text.clear();
        pw::refreshField(*IF_Page);
    }
    m_pageFocused = focused;
}

void SSaveLoadController::TurnPagesByWheel() {
    // The pages turn with the mouse wheel as with the arrows: towards oneself (or right) the next
    // page, a notch a page; touchpads' fractions add up. Only while the window stands open to her.
    const pw::Vec2 turn = input().wheelLeftOver();
    const bool open = GO_SaveLoad && GO_SaveLoad->activeInHierarchy();
    const SaveLoadWindow* window = open ? GO_SaveLoad->behaviour<SaveLoadWindow>() : nullptr;
    SaveLoadHost* host = Host();
    if (!open || (window && window->IsClosing()) || (host && host->MessageShowing())) {
        m_fWheelPages = 0;
        return;
    }
    m_fWheelPages += turn.x - turn.y;
    while (m_fWheelPages >= 1) {
        m_fWheelPages -= 1;
        OnClickNext();
    }
    while (m_fWheelPages <= -1) {
        m_fWheelPages += 1;
        OnClickBefore();
    }
}

void SSaveLoadController::CallbackSearchPage() {
    if (!IF_Page || !IF_Page->inputField()) return;
    m_pageFocused = false;   // the edit is over; the next tap starts a new number
    const std::string& typed = IF_Page->inputField()->text;
    if (typed.empty()) {
        // Tapped and left without a number: the page stays, nothing to tell.
        SetPage(iCurrentPage);
        return;
    }
    std::optional<int> page = ParsePageNumber(typed);
    if (!page) {
        IF_Page->inputField()->text = std::to_string(iCurrentPage + 1);
        pw::refreshField(*IF_Page);
        if (SaveLoadHost* host = Host()) host->FailedSearch();
        return;
    }
    SetPage(*page - 1);
}

void SSaveLoadController::OnClickSave(int iPosition) {
    SaveLoadHost* host = Host();
    if (!host) return;
    host->PlayClick();
    if (int s = SlotAt(iPosition); s >= 0) iCurrentSceneData = s;
    if (!SlotFree(iCurrentSceneData)) host->SaveOverwrite(iPosition);
    else SaveData(iPosition);
}

void SSaveLoadController::OnClickDelete(int iPosition) {
    SaveLoadHost* host = Host();
    if (!host) return;
    host->PlayClick();
    host->DeleteSave(iPosition);
}

void SSaveLoadController::CallbackEnterTitle(int iPosition) {
    int n = SlotAt(iPosition);
    pw::Node* field = n >= 0 ? IF_Title[std::size_t(iPosition)].get() : nullptr;
    if (!field || !field->inputField()) return;
    const std::string& text = field->inputField()->text;
    const std::string old = prefs().getString(SceneTitleKey(n), "");
    if (text == old) return;
    prefs().setString(SceneTitleKey(n), text);
    if (pw::Status s = prefs().flush(); !s) {
        pw::logError("scene title " + std::to_string(n) + " not saved: " + s.error());
        prefs().setString(SceneTitleKey(n), old);
        // The field shows what is stored, not a title that was not kept.
        field->inputField()->text = TitleAsShown(old);
        pw::refreshField(*field);
        if (SaveLoadHost* host = Host()) host->SaveFailed();
    }
}

// --- thumbnails ------------------------------------------------------------------------------

bool SSaveLoadController::CaptureImage() {
    pw::Renderer* renderer = services().renderer;
    pw::Node* scene = screens().root() ? screens().root()->find(sCameraScene) : nullptr;
    if (!renderer || !scene || !C_Camera) return false;
    // The camera sees what a full screen of these pixels shows at the main camera's scale.
    const int w = renderer->width(), h = renderer->height();
    const float k = renderer->mainCamera().scale();
    if (w <= 0 || h <= 0 || k <= 0) return false;
    pw::Vec3 centre = C_Camera->world().position;
    pw::Rect seen{centre.x - w / k / 2, centre.y - h / k / 2, w / k, h / k};
    auto drawn = renderer->renderToImage(*scene, seen, w, h, pw::Color::white(),
                                         SampledArea(w, h, iCapturedWidth, iCapturedHeight));
    if (!drawn) {
        pw::logError("thumbnail: " + drawn.error());
        return false;
    }
    RgbPicture small = ResampleAndCrop(RgbFromImage(*drawn), iCapturedWidth, iCapturedHeight);
    auto text = EncodeThumbnail(small);
    if (!text) {
        pw::logError("thumbnail: " + text.error());
        return false;
    }
    prefs().setString(SceneImageKey(iCurrentSceneData), *text);
    return true;
}

void SSaveLoadController::ShowSlot(int iPosition, int n) {
    if (iPosition < 0 || iPosition >= int(GO_ScreenShot.size()) || n < 0 || n >= iSaveDataMax) return;
    pw::Node* shot = GO_ScreenShot[std::size_t(iPosition)].get();
    if (!shot) return;
    if (SlotFree(n) || !prefs().has(SceneImageKey(n))) {
        shot->setActive(false);
        return;
    }
    shot->setActive(true);
    pw::Picture& pic = shot->picture() ? *shot->picture() : shot->addPicture();
    // A text far beyond any thumbnail is refused unread.
    std::optional<std::size_t> length = prefs().stringSize(SceneImageKey(n));
    auto image = length && *length <= SceneSlots::kImageTextLimit ? DecodeThumbnail(prefs().getString(SceneImageKey(n), ""))
                                                                  : pw::Result<pw::Image>(pw::fail("thumbnail text too long"));
    if (!image) {
        pic.setSprite(resources().picture("Atlas/UI:White"));
        pic.tint = kPlaceholderTint;
        return;
    }
    // Rows 30 and up of the stored picture, counted from the bottom: the top 330 rows.
    const float shownHeight = float(iCapturedHeight - Thumbnail::kHiddenRows);
    pic.setSprite(resources().spriteFromImage(std::move(*image), "SceneImage" + std::to_string(n),
                                              {0, 0, float(iCapturedWidth), shownHeight}, 100));
    pic.tint = pw::Color::white();
}

void SSaveLoadController::Bind(pw::Binder<SSaveLoadController>& b) {
    BIND_NODE(b, GO_SaveLoad);
    BIND_NODE(b, IF_Page);
    BIND_NODES(b, Txt_Data, 3);
    BIND_NODES(b, IF_Title, 3);
    BIND_NODES(b, GO_ScreenShot, 3);
    BIND_NODE(b, C_Camera);
    BIND_VALUE(b, sCameraScene);
    BIND_HANDLER(b, OnClickNext);
    BIND_HANDLER(b, OnClickBefore);
    BIND_HANDLER(b, CallbackSearchPage);
    BIND_HANDLER(b, OnClickSave);
    BIND_HANDLER(b, OnClickLoad);
    BIND_HANDLER(b, OnClickDelete);
    BIND_HANDLER(b, CallbackEnterTitle);
}
