// SPDX-License-Identifier: MIT
// Undo and redo of the scene, and the draft that keeps the scene in progress across the avatar
// editor, a quit or a crash. Both hold the scene as a saved scene's text with the sizes and turns
// beside it: what a save would write, placed again the way a load places it, so a step back can
// never leave the scene half changed or different from what a save and load would give.

#include <charconv>

#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/base/log.h"
#include "platform/base/parse_number.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "scene/scene_controller.h"
#include "storage/s_save_data.h"
#include "storage/s_save_load_controller.h"
#include "storage/scene_slots.h"

namespace {

// The scene in progress: its record, its sizes and turns, and the strip slot each placed girl
// came from (-1: from a stored scene), so an edited girl comes back changed where she stood.
constexpr const char* kDraftKey = "SceneDraft";
constexpr const char* kDraftTransformKey = "SceneDraftTransform";
constexpr const char* kDraftSlotsKey = "SceneDraftAvatarSlots";
constexpr float kUnusableAlpha = 0.45f;

std::string SlotsText(const std::vector<int>& slots) {
    std::string s;
    for (int v : slots) s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

std::vector<int> SlotsFromText(std::string_view text, std::size_t count) {
    std::vector<int> out;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::optional<int> v = pw::parseInt(text.substr(start, end - start));
        if (!v || *v < -1 || *v >= AvatarStrip::iSaveDataMax) return std::vector<int>(count, -1);
        out.push_back(*v);
        start = end + 1;
    }
    if (out.size() != count) return std::vector<int>(count, -1);
    return out;
}

void PutAvatar(SSaveData& d, std::size_t at, const ASaveData& r) {
    for (std::size_t k = 0; k < kASaveDataParts.size(); ++k) (d.*kSSaveDataAvatarParts[k]).at(at) = r.*kASaveDataParts[k];
    for (std::size_t k = 0; k < kASaveDataColors.size(); ++k) (d.*kSSaveDataAvatarColors[k]).at(at) = r.*kASaveDataColors[k];
    for (std::size_t k = 0; k < kASaveDataMirrors.size(); ++k) (d.*kSSaveDataAvatarMirrors[k]).at(at) = r.*kASaveDataMirrors[k];
    for (std::size_t k = 0; k < kASaveDataLayers.size(); ++k) (d.*kSSaveDataAvatarLayers[k]).at(at) = r.*kASaveDataLayers[k];
}

} // namespace

SceneController::Step SceneController::CurrentStep() {
    Step s;
    if (SL_Controller) s.sRecord = SSaveDataToBase64(SL_Controller->MakeRecord());
    s.transforms = GetTransforms();
    for (const PlacedNode& p : GetListAvatar()) s.iSourceSlots.push_back(p.iSourceSlot);
    s.bMirrorToggle = bMirrorToggle;
    return s;
}

void SceneController::BeginHistory() {
    // The scene left in progress comes back first (from the avatar editor, or after a quit);
    // the history starts at it, so undo never goes behind what the player came back to.
    if (std::optional<Step> draft = ReadDraft()) ShowStep(*draft);
    m_history.Begin(CurrentStep());
    ShowHistoryButtons();
}

void SceneController::RecordStep() {
    if (!m_history.Begun() || !SL_Controller) return;
    Step now = CurrentStep();
    if (m_history.Record(now)) WriteDraft(now);
    ShowHistoryButtons();
}

void SceneController::OnClickUndo() {
    std::optional<Step> step = m_history.Undo();
    if (!step) {
        SC_Sounds->PlayWarning();   // nothing to take back: the faded button says so
        return;
    }
    SC_Sounds->PlayClick();
    ShowStep(*step);
    WriteDraft(*step);
    ShowHistoryButtons();
}

void SceneController::OnClickRedo() {
    std::optional<Step> step = m_history.Redo();
    if (!step) {
        SC_Sounds->PlayWarning();
        return;
    }
    SC_Sounds->PlayClick();
    ShowStep(*step);
    WriteDraft(*step);
    ShowHistoryButtons();
}

void SceneController::ShowStep(const Step& step) {
    auto record = SSaveDataFromBase64(step.sRecord);
    if (!record || !SL_Controller) {
        pw::logError("scene editor: a step of the history cannot be shown: " + (record ? std::string("no save/load") : record.error()));
        return;
    }
    SL_Controller->LoadRecord(*record);
    ApplyTransforms(step.transforms);
    PlacedList& avatars = L_Placed[SceneCategory::Avatar];
    for (std::size_t i = 0; i < avatars.size() && i < step.iSourceSlots.size(); ++i) avatars[i].iSourceSlot = step.iSourceSlots[i];
    bMirrorToggle = step.bMirrorToggle;
    SetSprite(GO_ButtonMirror, bMirrorToggle ? SceneSprite::kMirrorOn : SceneSprite::kMirrorOff);
    SelectedItem();
}

void SceneController::ShowHistoryButtons() {
    for (auto [button, usable] : {std::pair{&GO_ButtonUndo, m_history.CanUndo()}, std::pair{&GO_ButtonRedo, m_history.CanRedo()}})
        if (*button && (*button)->picture()) (*button)->picture()->tint.a = usable ? 1.f : kUnusableAlpha;
}

bool SceneController::KeysTakeCommands() const {
    const Singleton& s = *S_Singleton;
    return m_history.Begun() && !bMenu && !bSaveLoad && !bFullScreen && !bTakingPicture && !input().pointerHeld() &&
           !s.bShowSettingPopup && !s.bShowInfoPopup && !s.bShowTutorialPopup && !s.bShowMoreAppsPopup && !s.bShowReviewPopup &&
           !(GO_WindowInfo && GO_WindowInfo->activeSelf());
}

void SceneController::WriteDraft(const Step& step) {
    prefs().setString(kDraftKey, step.sRecord);
    prefs().setString(kDraftTransformKey, SceneTransformsToText(step.transforms));
    prefs().setString(kDraftSlotsKey, SlotsText(step.iSourceSlots));
    // Flushed as it changes: a crash loses at most the change under way.
    if (pw::Status s = prefs().flush(); !s) pw::logError("scene editor: the scene in progress is not kept: " + s.error());
}

void SceneController::ClearDraft() {
    prefs().remove(kDraftKey);
    prefs().remove(kDraftTransformKey);
    prefs().remove(kDraftSlotsKey);
    if (pw::Status s = prefs().flush(); !s) pw::logError("scene editor: the scene in progress stays stored: " + s.error());
}

std::optional<SceneController::Step> SceneController::ReadDraft() {
    if (!prefs().has(kDraftKey)) return std::nullopt;
    std::optional<std::size_t> length = prefs().stringSize(kDraftKey);
    if (!length || *length > SceneSlots::kSceneTextLimit) return std::nullopt;
    auto record = SSaveDataFromBase64(prefs().getString(kDraftKey, ""));
    if (!record) {
        // A draft that cannot be read is no scene to bring back: the editor opens as it always did.
        pw::logError("scene editor: the scene in progress cannot be read: " + record.error());
        return std::nullopt;
    }
    SSaveData& d = *record;
    const std::array<std::size_t, SceneTransforms::kCategoryCount> counts{std::size_t(d.iCountAvatar), std::size_t(d.iCountEtc),
                                                                          std::size_t(d.iCountPet), std::size_t(d.iCountSpeechBubble),
                                                                          std::size_t(d.iCountFont)};
    Step step;
    std::optional<std::size_t> tl = prefs().stringSize(kDraftTransformKey);
    std::string transform = tl && *tl <= SceneSlots::kSceneTextLimit ? prefs().getString(kDraftTransformKey, "") : std::string();
    step.transforms = SceneTransformsFor(transform, counts);
    step.iSourceSlots = SlotsFromText(prefs().getString(kDraftSlotsKey, ""), counts[0]);
    // A girl dressed again since she was placed comes back as she is now, where she stood; one
    // whose slot was emptied stays as she was placed.
    for (std::size_t i = 0; i < step.iSourceSlots.size(); ++i) {
        int slot = step.iSourceSlots[i];
        if (slot < 0) continue;
        m_avatarSlots.Forget(slot);
        AvatarSlot now = m_avatarSlots.Read(prefs(), slot);
        if (now.look == SlotLook::Used && now.record) PutAvatar(d, i, *now.record);
    }
    step.sRecord = SSaveDataToBase64(d);
    step.bMirrorToggle = bMirrorToggle;
    return step;
}
