// SPDX-License-Identifier: MIT
#include "avatar/saved_avatars.h"

#include "platform/prefs/pref_store.h"

namespace C = AvatarCategory;
using L = AvatarLayer;

namespace {

// Visits the saved parts in the order of wearing (the categories' order) with the category that
// dresses each; both pants lists are one part, passed as PantsJ (J or K by the code's first letter).
template <typename F>
void ForEachWornPart(F&& f) {
    for (int c = 0; c < kWearableCategoryCount; ++c) {
        if (c == C::PantsK) continue;
        if (std::optional<AvatarPart> part = SavedPartOf(c)) f(c, *part);
    }
}

bool StartsWithJ(const NullableString& s) { return s && !s->empty() && (*s)[0] == 'J'; }

int PantsCategory(std::string_view code) { return !code.empty() && code[0] == 'J' ? C::PantsJ : C::PantsK; }

} // namespace

std::string AvatarSlotKey(int slot) { return "AvatarData" + std::to_string(slot); }

std::optional<AvatarPart> SavedPartOf(int category) {
    if (category < 0 || category >= kWearableCategoryCount) return std::nullopt;
    std::string_view layer = AvatarLayerName(BaseLayerOf(category));
    if (layer.ends_with("Base")) layer.remove_suffix(4);
    return AvatarPartNamed(layer);
}

void ApplyRecordToFigure(const ASaveData& r, AvatarFigure& f) {
    bool j = StartsWithJ(r.sPants);
    ForEachWornPart([&](int c, AvatarPart p) {
        if (c == C::PantsJ) {
            f.bMirror[C::PantsJ] = j && r.bMPants;
            f.bMirror[C::PantsK] = !j && r.bMPants;
        } else {
            f.bMirror[std::size_t(c)] = PartMirror(r, p);
        }
    });
#define PW_COPY_COLOR(C) f.iColor##C##Index = r.iColor##C##Index;
    PW_AVATAR_COLORS(PW_COPY_COLOR)
#undef PW_COPY_COLOR
    ForEachWornPart([&](int category, AvatarPart p) {
        const NullableString& code = PartCode(r, p);
        int c = category == C::PantsJ ? (j ? C::PantsJ : C::PantsK) : category;
        // Always-worn parts are worn whatever the record says; a null code falls back to entry 0.
        if (CanRemove(c) && code && *code == "none") {
            f.Layer(BaseLayerOf(c)).shown = false;
            return;
        }
        if (c == C::Pose) f.SetBodyDrawing(true);
        f.LoadData(BaseLayerOf(c), c, code ? std::string_view(*code) : std::string_view());
    });
    f.LoadColors();
#define PW_COPY_LAYER(P) f.iLayer##P = r.iLayer##P;
    PW_AVATAR_LAYERS(PW_COPY_LAYER)
#undef PW_COPY_LAYER
    f.AdjustLayer();
}

void FillRecordFromFigure(const AvatarFigure& f, ASaveData& r) {
    for (auto m : kASaveDataMirrors) r.*m = false;
#define PW_COPY_COLOR(C) r.iColor##C##Index = f.iColor##C##Index;
    PW_AVATAR_COLORS(PW_COPY_COLOR)
#undef PW_COPY_COLOR
    ForEachWornPart([&](int c, AvatarPart p) {
        if (!CanRemove(c) || f.IsWorn(c)) {
            std::string code(f.WornCode(c));
            if (c == C::PantsJ) c = PantsCategory(code);
            PartCode(r, p) = code;
            PartMirror(r, p) = f.bMirror[std::size_t(c)];
        } else {
            PartCode(r, p) = std::string("none");
        }
    });
#define PW_COPY_LAYER(P) r.iLayer##P = f.iLayer##P;
    PW_AVATAR_LAYERS(PW_COPY_LAYER)
#undef PW_COPY_LAYER
}

SavedAvatars::LoadOutcome SavedAvatars::LoadAvatar(pw::PrefStore& prefs, int avatarEditNumber, AvatarFigure& figure) {
    ASD_Data = ASaveData{};
    lastError.clear();
    sSaveData.assign(kAvatarSlotCount, std::string());
    for (int n = 0; n < kAvatarSlotCount; ++n) {
        // The length first, from the row's header: an oversized text is never loaded.
        std::string key = AvatarSlotKey(n);
        std::optional<std::size_t> length = prefs.stringSize(key);
        sSaveData[std::size_t(n)] = length && *length > kAvatarSlotTextLimit ? std::string(kOversizedSlot)
                                                                             : prefs.getString(key, "empty");
    }
    iEditIndex = avatarEditNumber;
    if (iEditIndex < 0 || iEditIndex >= kAvatarSlotCount || sSaveData[std::size_t(iEditIndex)] == "empty")
        return LoadOutcome::NewAvatar;
    if (sSaveData[std::size_t(iEditIndex)] == kOversizedSlot) {
        lastError = AvatarSlotKey(iEditIndex) + ": longer than " + std::to_string(kAvatarSlotTextLimit) + " bytes";
        return LoadOutcome::Unreadable;
    }
    auto record = ASaveDataFromBase64(sSaveData[std::size_t(iEditIndex)]);
    if (!record) {
        // Nothing of the slot is applied, and nothing is written: the editor opens a new avatar.
        lastError = AvatarSlotKey(iEditIndex) + ": " + record.error();
        return LoadOutcome::Unreadable;
    }
    ASD_Data = std::move(*record);
    ApplyRecordToFigure(ASD_Data, figure);
    return LoadOutcome::Loaded;
}

pw::Status SavedAvatars::SaveData(pw::PrefStore& prefs, const AvatarFigure& figure) {
    if (iEditIndex < 0 || iEditIndex >= kAvatarSlotCount)
        return pw::fail("SaveData: no avatar slot is being edited (", std::to_string(iEditIndex), ")");
    FillRecordFromFigure(figure, ASD_Data);
    std::string text = ASaveDataToBase64(ASD_Data);
    // A failed write leaves the stored slot and the pending writes as they were.
    if (pw::Status s = prefs.writeNow({{AvatarSlotKey(iEditIndex), pw::PrefValue(text)}}); !s) return s;
    if (sSaveData.size() != std::size_t(kAvatarSlotCount)) sSaveData.resize(kAvatarSlotCount, "empty");
    sSaveData[std::size_t(iEditIndex)] = std::move(text);
    return {};
}
