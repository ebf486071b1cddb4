// SPDX-License-Identifier: MIT
// Undo and redo of the scene, and the draft that keeps the scene in progress across the avatar
// editor, a quit or a crash. Both hold the scene as a saved scene's text with the sizes and turns
// beside it: what a save would write, placed again the way a load places it, so a step back can
// never leave the scene half changed or different from what a save and load would give.

#include <charconv>

#include "core/history_buttons.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/base/log.h"
#include "platform/base/parse_number.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "scene/scene_controller.h"
#include "storage/s_save_data.h"
#include "storage/scene_slots.h"

namespace {

// The scene in progress: its record, its sizes and turns, and the strip slot each placed girl
// came from (-1: from a stored scene), so an edited girl comes back changed where she stood.
constexpr const char* kDraftKey = "SceneDraft";
constexpr const char* kDraftTransformKey = "SceneDraftTransform";
constexpr const char* kDraftSlotsKey = "SceneDraftAvatarSlots";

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

} // namespace

SceneController::Step SceneController::CurrentStep() { return {Records(), bMirrorToggle}; }

void SceneController::BeginHistory() {
    // The scene left in progress comes back first (from the avatar editor, or after a quit);
    // the history starts at it, so undo never goes behind what the player came back to.
    if (std::optional<SceneRecords> draft = ReadDraft()) RestoreRecords(*draft);
    m_history.Begin(CurrentStep());
    ShowHistoryButtons();
}

void SceneController::RecordStep() {
    if (!m_history.Begun()) return;
    Step now = CurrentStep();
    if (m_history.Record(now)) WriteDraft(now);
    ShowHistoryButtons();
}

void SceneController::OnClickUndo() {
    if (std::optional<Step> step = TakeHistoryStep(m_history, false, *SC_Sounds)) ShowStep(*step);
}

void SceneController::OnClickRedo() {
    if (std::optional<Step> step = TakeHistoryStep(m_history, true, *SC_Sounds)) ShowStep(*step);
}

void SceneController::ShowStep(const Step& step) {
    RestoreRecords(step.scene);
    bMirrorToggle = step.bMirrorToggle;
    SetSprite(GO_ButtonMirror, bMirrorToggle ? SceneSprite::kMirrorOn : SceneSprite::kMirrorOff);
    WriteDraft(step);
    ShowHistoryButtons();
}

void SceneController::ShowHistoryButtons() {
    ::ShowHistoryButtons(GO_ButtonUndo, GO_ButtonRedo, m_history.CanUndo(), m_history.CanRedo());
}

bool SceneController::KeysTakeCommands() const {
    const Singleton& s = *S_Singleton;
    return m_history.Begun() && !m_menu.IsOpen() && !bSaveLoad && !bFullScreen && !bTakingPicture && !input().pointerHeld() &&
           !s.bShowSettingPopup && !s.bShowInfoPopup && !s.bShowTutorialPopup && !s.bShowMoreAppsPopup && !s.bShowReviewPopup &&
           !(GO_WindowInfo && GO_WindowInfo->activeSelf());
}

void SceneController::WriteDraft(const Step& step) {
    SceneTransforms t;
    std::vector<int> slots;
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c)
        for (const PlacedObject& o : step.scene.of(c)) {
            t.V_Objects[std::size_t(c)].push_back(o.transform);
            if (c == SceneCategory::Avatar) slots.push_back(o.iAvatarSlot);
        }
    prefs().setString(kDraftKey, SSaveDataToBase64(MakeSaveData(step.scene, Codes())));
    prefs().setString(kDraftTransformKey, SceneTransformsToText(t));
    prefs().setString(kDraftSlotsKey, SlotsText(slots));
    // Flushed as it changes: a crash loses at most the change under way.
    if (pw::Status s = prefs().flush(); !s) pw::logError("scene editor: the scene in progress is not kept: " + s.error());
}

void SceneController::ClearDraft() {
    prefs().remove(kDraftKey);
    prefs().remove(kDraftTransformKey);
    prefs().remove(kDraftSlotsKey);
    if (pw::Status s = prefs().flush(); !s) pw::logError("scene editor: the scene in progress stays stored: " + s.error());
}

std::optional<SceneRecords> SceneController::ReadDraft() {
    if (!prefs().has(kDraftKey)) return std::nullopt;
    std::optional<std::size_t> length = prefs().stringSize(kDraftKey);
    if (!length || *length > SceneSlots::kSceneTextLimit) return std::nullopt;
    auto record = SSaveDataFromBase64(prefs().getString(kDraftKey, ""));
    if (!record) {
        // A draft that cannot be read is no scene to bring back: the editor opens as it always did.
        pw::logError("scene editor: the scene in progress cannot be read: " + record.error());
        return std::nullopt;
    }
    SceneRecords scene = RecordsFromSaveData(*record, Codes());
    std::array<std::size_t, SceneTransforms::kCategoryCount> counts{};
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c) counts[std::size_t(c)] = scene.of(c).size();
    std::optional<std::size_t> tl = prefs().stringSize(kDraftTransformKey);
    std::string text = tl && *tl <= SceneSlots::kSceneTextLimit ? prefs().getString(kDraftTransformKey, "") : std::string();
    const SceneTransforms t = SceneTransformsFor(text, counts);
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c)
        for (std::size_t i = 0; i < scene.of(c).size(); ++i) scene.of(c)[i].transform = t.V_Objects[std::size_t(c)][i];
    const std::vector<int> slots = SlotsFromText(prefs().getString(kDraftSlotsKey, ""), counts[0]);
    PlacedList& girls = scene.of(SceneCategory::Avatar);
    for (std::size_t i = 0; i < girls.size(); ++i) {
        girls[i].iAvatarSlot = slots[i];
        if (slots[i] < 0) continue;
        // A girl dressed again since she was placed comes back as she is now, where she stood;
        // one whose slot was emptied stays as she was placed.
        m_avatarSlots.Forget(slots[i]);
        AvatarSlot now = m_avatarSlots.Read(prefs(), slots[i]);
        if (now.look == SlotLook::Used && now.record) girls[i].avatar = now.record;
    }
    return scene;
}
