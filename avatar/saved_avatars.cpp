#include "avatar/saved_avatars.h"

#include "platform/prefs/pref_store.h"

namespace C = AvatarCategory;
using L = AvatarLayer;

namespace {

// The 20 saved parts in the order of wearing, with their record members.
struct Part {
    int category;
    NullableString ASaveData::*code;
    bool ASaveData::*mirror;
};
constexpr Part kParts[] = {
    {C::Eyebrow, &ASaveData::sEyebrow, &ASaveData::bMEyebrow},
    {C::Eye, &ASaveData::sEye, &ASaveData::bMEye},
    {C::Mouth, &ASaveData::sMouth, &ASaveData::bMMouth},
    {C::Face, &ASaveData::sFace, &ASaveData::bMFace},
    {C::FaceAdorment, &ASaveData::sFaceAdorment, &ASaveData::bMFaceAdorment},
    {C::HairFront, &ASaveData::sHairFront, &ASaveData::bMHairFront},
    {C::HairBack, &ASaveData::sHairBack, &ASaveData::bMHairBack},
    {C::HairAdd, &ASaveData::sHairAdd, &ASaveData::bMHairAdd},
    {C::Shirt, &ASaveData::sShirt, &ASaveData::bMShirt},
    {C::PantsJ, &ASaveData::sPants, &ASaveData::bMPants},   // J or K by the code's first letter
    {C::Pose, &ASaveData::sPose, &ASaveData::bMPose},
    {C::Socks, &ASaveData::sSocks, &ASaveData::bMSocks},
    {C::Shoes, &ASaveData::sShoes, &ASaveData::bMShoes},
    {C::Necklace, &ASaveData::sNecklace, &ASaveData::bMNecklace},
    {C::Earring, &ASaveData::sEarring, &ASaveData::bMEarring},
    {C::Hat, &ASaveData::sHat, &ASaveData::bMHat},
    {C::Glass, &ASaveData::sGlass, &ASaveData::bMGlass},
    {C::Bag, &ASaveData::sBag, &ASaveData::bMBag},
    {C::Wing, &ASaveData::sWing, &ASaveData::bMWing},
    {C::Tail, &ASaveData::sTail, &ASaveData::bMTail},
};

bool StartsWithJ(const NullableString& s) { return s && !s->empty() && (*s)[0] == 'J'; }

int PantsCategory(std::string_view code) { return !code.empty() && code[0] == 'J' ? C::PantsJ : C::PantsK; }

} // namespace

std::string AvatarSlotKey(int slot) { return "AvatarData" + std::to_string(slot); }

void ApplyRecordToFigure(const ASaveData& r, AvatarFigure& f) {
    bool j = StartsWithJ(r.sPants);
    for (const Part& p : kParts) {
        if (p.category == C::PantsJ) {
            f.bMirror[C::PantsJ] = j && r.bMPants;
            f.bMirror[C::PantsK] = !j && r.bMPants;
        } else {
            f.bMirror[std::size_t(p.category)] = r.*p.mirror;
        }
    }
    f.iColorSkinIndex = r.iColorSkinIndex;
    f.iColorHairIndex = r.iColorHairIndex;
    f.iColorEyeIndex = r.iColorEyeIndex;
    for (const Part& p : kParts) {
        const NullableString& code = r.*p.code;
        int c = p.category == C::PantsJ ? (j ? C::PantsJ : C::PantsK) : p.category;
        // Always-worn parts are worn whatever the record says; a null code falls back to entry 0.
        if (CanRemove(c) && code && *code == "none") {
            f.Layer(BaseLayerOf(c)).shown = false;
            continue;
        }
        if (c == C::Pose) f.SetBodyDrawing(true);
        f.LoadData(BaseLayerOf(c), c, code ? std::string_view(*code) : std::string_view());
    }
    f.LoadColors();
    f.iLayerWing = r.iLayerWing, f.iLayerShoes = r.iLayerShoes, f.iLayerShirt = r.iLayerShirt;
    f.iLayerNecklace = r.iLayerNecklace, f.iLayerEarring = r.iLayerEarring, f.iLayerGlass = r.iLayerGlass;
    f.AdjustLayer();
}

void FillRecordFromFigure(const AvatarFigure& f, ASaveData& r) {
    for (auto m : kASaveDataMirrors) r.*m = false;
    r.iColorSkinIndex = f.iColorSkinIndex;
    r.iColorHairIndex = f.iColorHairIndex;
    r.iColorEyeIndex = f.iColorEyeIndex;
    for (const Part& p : kParts) {
        int c = p.category;
        if (!CanRemove(c) || f.IsWorn(c)) {
            std::string code(f.WornCode(c));
            if (c == C::PantsJ) c = PantsCategory(code);
            r.*p.code = code;
            r.*p.mirror = f.bMirror[std::size_t(c)];
        } else {
            r.*p.code = std::string("none");
        }
    }
    r.iLayerWing = f.iLayerWing, r.iLayerShoes = f.iLayerShoes, r.iLayerShirt = f.iLayerShirt;
    r.iLayerNecklace = f.iLayerNecklace, r.iLayerEarring = f.iLayerEarring, r.iLayerGlass = f.iLayerGlass;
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
