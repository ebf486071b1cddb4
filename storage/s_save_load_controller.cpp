// SPDX-License-Identifier: MIT
#include "storage/s_save_load_controller.h"

#include <algorithm>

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
#include "storage/scene_transform.h"

namespace {

/// The tint of the plain picture shown for a thumbnail that cannot be decoded.
constexpr pw::Color kPlaceholderTint{0.85f, 0.82f, 0.88f, 1};

using ObjectColumns = SSaveDataObjectColumns;
constexpr const auto& kObjects = kSSaveDataObjectColumns;

// V is deduced from the vector alone, so a plain 0 or false converts to its element type.
template <typename V>
void Clear(V& v, int count, typename V::value_type value) {
    // Stops at the shorter of count and the vector, so a count larger than the array cannot write
    // past its end.
    for (int i = 0; i < count && i < int(v.size()); ++i) v[std::size_t(i)] = value;
}

} // namespace

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), and cuts at the first byte of
// the character that is one too many, so no character is split. If the limit were 2, "aéb" (bytes
// 61 C3 A9 62) would pass it at index 3 and keep the three bytes of "aé".
std::string TitleAsShown(std::string stored) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < stored.size(); ++i)
        if ((static_cast<unsigned char>(stored[i]) & 0xC0) != 0x80 && ++chars > std::size_t(SceneSlots::kTitleMaxLength)) {
            stored.resize(i);
            break;
        }
    return stored;
}

// Looked up on first use and kept. A failed lookup stays null and is tried again on the next call,
// so callers test the result; FillRecord does not, and relies on SaveData having done so.
SaveLoadHost* SSaveLoadController::Host() {
    if (!m_host) m_host = screens().root()->behaviourBelow<SaveLoadHost>();
    return m_host;
}

SaveLoadWindow* SSaveLoadController::Window() { return GO_SaveLoad ? GO_SaveLoad->behaviour<SaveLoadWindow>() : nullptr; }

// The -1 is what lets callers reject a position, and a result of 0 or more also proves that
// iPosition may index the three-element node vectors.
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
    SSD_Data.InitAvatars(kSSaveDataAvatarLength);
    SSD_Data.InitItems(kSSaveDataObjectLength);
    for (const pw::NodeRef& title : IF_Title)
        if (title && title->inputField()) title->inputField()->maxLength = SceneSlots::kTitleMaxLength;
}

// --- storage ---------------------------------------------------------------------------------

const std::string& SSaveLoadController::SceneText(int n) {
    // n must be a valid slot, which OnClickLoad checks. The result refers to the cache entry
    // itself, so it changes when a save or delete rewrites that slot.
    std::string& entry = sSaveScene[std::size_t(n)];
    if (!entry.empty()) return entry;
    // A text far beyond any real scene is damage: it is refused without being read.
    std::optional<std::size_t> length = prefs().stringSize(SceneDataKey(n));
    // A missing or overlong value leaves the entry empty, so its length is checked again on the
    // next call.
    if (length && *length <= SceneSlots::kSceneTextLimit) entry = prefs().getString(SceneDataKey(n), "");
    return entry;
}

void SSaveLoadController::FillRecord() {
    SSaveData& d = SSD_Data;
    // The entries the last save used go back to null, 0 and false; the rest stay as they are.
    for (const ObjectColumns& o : kObjects) {
        int count = d.*o.count;
        Clear(d.*o.names, count, NullableString{});
        if (o.names == &SSaveData::sSpeechBubble) Clear(d.sSpeechBubbleText, count, NullableString{});
        Clear(d.*o.xs, count, 0);
        Clear(d.*o.ys, count, 0);
        Clear(d.*o.mirrors, count, false);
    }
    Clear(d.iAvatarX, d.iCountAvatar, 0);
    Clear(d.iAvatarY, d.iCountAvatar, 0);
    Clear(d.bMAvatar, d.iCountAvatar, false);
    d.iCountAvatar = d.iCountEtc = d.iCountPet = d.iCountSpeechBubble = d.iCountFont = 0;
    Host()->RecordScene(d);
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
        host->Tell(SaveLoadMessage::SaveFailed);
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
    if (!length || *length > SceneSlots::kSceneTextLimit) return std::string();   // too long to be one: read as damaged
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
        host->Tell(SaveLoadMessage::DeleteFailed);
    }
}

pw::Result<SSaveData> SSaveLoadController::DecodeScene(const std::string& text) {
    if (text.size() > SceneSlots::kSceneTextLimit) return pw::fail("scene text too long");
    auto record = SSaveDataFromBase64(text);
    if (!record) return record;
    const SSaveData& d = *record;
    if (d.iCountAvatar > kSSaveDataAvatarLength) return pw::fail("more than ", std::to_string(kSSaveDataAvatarLength), " avatars");
    for (const ObjectColumns& o : kObjects)
        if (d.*o.count > kSSaveDataObjectLength) return pw::fail("more than ", std::to_string(kSSaveDataObjectLength), " objects of a kind");
    return record;
}

void SSaveLoadController::OnClickLoad(int iPosition) {
    SaveLoadHost* host = Host();
    if (!host) return;
    if (int s = SlotAt(iPosition); s >= 0) iCurrentSceneData = s;
    int n = iCurrentSceneData;
    if (n < 0 || n >= iSaveDataMax) return;
    if (SlotFree(n)) {
        host->Tell(SaveLoadMessage::LoadEmpty);
        return;
    }
    auto record = DecodeScene(SceneText(n));
    if (!record) {
        pw::logError("scene slot " + std::to_string(n) + " cannot be loaded: " + record.error());
        host->Tell(SaveLoadMessage::LoadFailed);
        return;
    }
    SSD_Data = std::move(*record);
    host->RebuildScene(SSD_Data);
    const std::optional<std::string> transform = StoredTransform(n);
    host->ApplyTransforms(SceneTransformsFor(transform ? std::optional<std::string_view>(*transform) : std::nullopt,
                                             {std::size_t(SSD_Data.iCountAvatar), std::size_t(SSD_Data.iCountEtc),
                                              std::size_t(SSD_Data.iCountPet), std::size_t(SSD_Data.iCountSpeechBubble),
                                              std::size_t(SSD_Data.iCountFont)}));
    host->SetCurrentSceneData(n);
    (void)prefs().flush();   // only the page the window opens at; the scene itself is unchanged
    if (SaveLoadWindow* w = Window()) w->OnClickSaveLoadExit();
}

// --- window ----------------------------------------------------------------------------------

void SSaveLoadController::InitSaveLoad() {
    SaveLoadHost* host = Host();
    if (GO_SaveLoad) GO_SaveLoad->setActive(true);
    int c = host ? host->GetCurrentSceneData() : 0;
    if (c < 0 || c >= iSaveDataMax) c = 0;   // a damaged stored value opens page 1
    iCurrentSceneData = c;
    // Opens the page that holds the slot: with three slots per page, slot 7 gives page 2, which
    // shows slots 6 to 8.
    SetPage(c / iSlotMax);
}

// Takes a zero-based page and does not check it. The arrow handlers stop at both ends, and
// InitSaveLoad derives the page from a valid slot.
void SSaveLoadController::SetPage(int iPage) {
    iCurrentPage = iPage;
    iSlot1 = iPage * iSlotMax;
    iSlot2 = iSlot1 + 1;
    iSlot3 = iSlot1 + 2;
    RefreshPage();
}

void SSaveLoadController::RefreshPage() {
    // iSlotMax has to agree with the three positions SlotAt knows and the three nodes Bind asks
    // for per vector, because the loops here index those vectors directly.
    for (int p = 0; p < iSlotMax; ++p) {
        int n = SlotAt(p);
        // Slots and pages count from 0 inside and from 1 on screen, so slot 0 is labelled as
        // number 1.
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
    // On the last page the click still sounds, but the page stays.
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
        if (SaveLoadHost* host = Host()) host->Tell(SaveLoadMessage::FailedSearch);
        return;
    }
    SetPage(*page - 1);
}

void SSaveLoadController::OnClickSave(int iPosition) {
    SaveLoadHost* host = Host();
    if (!host) return;
    host->PlayClick();
    if (int s = SlotAt(iPosition); s >= 0) iCurrentSceneData = s;
    if (!SlotFree(iCurrentSceneData)) host->Tell(SaveLoadMessage::SaveOverwrite, iPosition);
    else SaveData(iPosition);
}

void SSaveLoadController::OnClickDelete(int iPosition) {
    SaveLoadHost* host = Host();
    if (!host) return;
    host->PlayClick();
    host->Tell(SaveLoadMessage::DeleteSave, iPosition);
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
        if (SaveLoadHost* host = Host()) host->Tell(SaveLoadMessage::SaveFailed);
    }
}

// --- thumbnails ------------------------------------------------------------------------------

bool SSaveLoadController::CaptureImage() {
    pw::Renderer* renderer = services().renderer;
    SaveLoadHost* host = Host();
    pw::Node* scene = host ? host->ThumbnailScene() : nullptr;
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
    // Checked before the picture is read, so a free slot stays hidden whatever its picture key
    // holds.
    if (SlotFree(n) || !prefs().has(SceneImageKey(n))) {
        shot->setActive(false);
        return;
    }
    shot->setActive(true);
    // The three nodes serve every page, so a picture added once is reused for other slots.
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
    // Resets the placeholder tint that an earlier slot may have left on this shared node.
    pic.tint = pw::Color::white();
}

void SSaveLoadController::Bind(pw::Binder<SSaveLoadController>& b) {
    BIND_NODE(b, GO_SaveLoad);
    BIND_NODE(b, IF_Page);
    BIND_NODES(b, Txt_Data, 3);
    BIND_NODES(b, IF_Title, 3);
    BIND_NODES(b, GO_ScreenShot, 3);
    BIND_NODE(b, C_Camera);
    BIND_HANDLER(b, OnClickNext);
    BIND_HANDLER(b, OnClickBefore);
    BIND_HANDLER(b, CallbackSearchPage);
    BIND_HANDLER(b, OnClickSave);
    BIND_HANDLER(b, OnClickLoad);
    BIND_HANDLER(b, OnClickDelete);
    BIND_HANDLER(b, CallbackEnterTitle);
}
