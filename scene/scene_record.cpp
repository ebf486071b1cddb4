// SPDX-License-Identifier: MIT
#include "scene/scene_record.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// The stored columns of one object category.
struct ObjectColumns : SSaveDataObjectColumns {
    // Index of the category's list in SceneRecords, and the category passed to SceneCodes for its
    // names.
    int iCategory;
};

// Object categories in the order they are stored and rebuilt (the record's own order).
constexpr ObjectColumns kObjectColumns[] = {
    {kSSaveDataObjectColumns[0], SceneCategory::Etc},
    {kSSaveDataObjectColumns[1], SceneCategory::Pet},
    {kSSaveDataObjectColumns[2], SceneCategory::SpeechBubble},
    {kSSaveDataObjectColumns[3], SceneCategory::Font},
};

// The record's arrays may differ in length, so each column is checked by itself: a value without a
// place is not written, and a missing one reads as its default.
template <typename V>
bool Has(const V& v, std::size_t at) {
    return at < v.size();
}

} // namespace

// Avatars match when they share one record or their records are equal; one with a record never
// matches one without. The strip slot counts too, so a girl rebuilt from storage (slot -1) differs
// from the same girl placed from slot 2.
bool PlacedObject::SameAs(const PlacedObject& o) const {
    bool sameAvatar = avatar == o.avatar || (avatar && o.avatar && *avatar == *o.avatar);
    return iCategory == o.iCategory && iEntry == o.iEntry && bMirror == o.bMirror && position.x == o.position.x &&
           position.y == o.position.y && sText == o.sText && sameAvatar && iAvatarSlot == o.iAvatarSlot &&
           transform == o.transform;
}

bool SceneRecords::SameAs(const SceneRecords& o) const {
    if (iBackgroundIndex != o.iBackgroundIndex) return false;
    for (std::size_t c = 0; c < lists.size(); ++c) {
        // Equal sizes are needed before the loop indexes both lists. Order counts: the same
        // objects placed in another order make a different scene.
        if (lists[c].size() != o.lists[c].size()) return false;
        for (std::size_t i = 0; i < lists[c].size(); ++i)
            if (!lists[c][i].SameAs(o.lists[c][i])) return false;
    }
    return true;
}

NullableString SceneCodes::Code(int c, int e) const {
    // Lists start at category 1, so category c is read at index c - 1; avatars (0) have no codes.
    if (c < SceneCategory::Etc || c > SceneCategory::Background || std::size_t(c) > m_lists.size()) return std::nullopt;
    const auto& list = m_lists[std::size_t(c - 1)].Llist;
    if (e < 0 || std::size_t(e) >= list.size()) return std::nullopt;
    return list[std::size_t(e)].sCode;
}

// The result 0 means either the first entry or no match, and callers cannot tell which. With
// duplicate codes the lowest entry wins.
int SceneCodes::Entry(int c, const NullableString& sCode) const {
    if (!sCode || c < SceneCategory::Etc || c > SceneCategory::Background || std::size_t(c) > m_lists.size()) return 0;
    const auto& list = m_lists[std::size_t(c - 1)].Llist;
    // A bubble takes two entries (itself, then its text style); only its own can be a stored name.
    const std::size_t step = c == SceneCategory::SpeechBubble ? 2 : 1;
    // For bubbles this visits 0, 2, 4 and so on, so a text style at entry 3 is never returned.
    for (std::size_t e = 0; e < list.size(); e += step)
        if (list[e].sCode == *sCode) return int(e);
    return 0;
}

int SceneCodes::Size(int c) const {
    if (c < SceneCategory::Etc || c > SceneCategory::Background || std::size_t(c) > m_lists.size()) return 0;
    return int(m_lists[std::size_t(c - 1)].Llist.size());
}

int32_t StoredCoordinate(float v) {
    // Must come before the clamp: comparisons with NaN are false, so it would pass through, and
    // converting it to an integer is undefined.
    if (std::isnan(v)) return 0;
    constexpr float lo = float(std::numeric_limits<int32_t>::min());
    // The int maximum, 2147483647, would round up to 2^31 as a float and no longer fit after the
    // cast. So 1e12 is stored as 2147483520, while -3.7 becomes -3.
    constexpr float hi = 2147483520.f;   // the largest float below 2^31
    return int32_t(std::trunc(std::clamp(v, lo, hi)));
}

void WriteSceneRecord(const SceneRecords& scene, const SceneCodes& codes, SSaveData& d) {
    const PlacedList& avatars = scene.of(SceneCategory::Avatar);
    // Avatars past the array's length are dropped: 7 placed with room for 5 stores the first 5.
    // Only iAvatarX sets this limit, so it alone is written below without a check.
    d.iCountAvatar = int32_t(std::min(avatars.size(), d.iAvatarX.size()));
    for (std::size_t i = 0; i < std::size_t(d.iCountAvatar); ++i) {
        const PlacedObject& o = avatars[i];
        // An avatar without a record is stored with default values, which also overwrites what an
        // earlier save left in its place.
        const ASaveData r = o.avatar ? *o.avatar : ASaveData{};
        // The field table and the column table run in parallel: entry k of one must mean the same
        // part as entry k of the other, here and in RecordsFromSaveData.
        for (std::size_t k = 0; k < kASaveDataParts.size(); ++k)
            if (Has(d.*kSSaveDataAvatarParts[k], i)) (d.*kSSaveDataAvatarParts[k])[i] = r.*kASaveDataParts[k];
        for (std::size_t k = 0; k < kASaveDataColors.size(); ++k)
            if (Has(d.*kSSaveDataAvatarColors[k], i)) (d.*kSSaveDataAvatarColors[k])[i] = r.*kASaveDataColors[k];
        for (std::size_t k = 0; k < kASaveDataMirrors.size(); ++k)
            if (Has(d.*kSSaveDataAvatarMirrors[k], i)) (d.*kSSaveDataAvatarMirrors[k])[i] = r.*kASaveDataMirrors[k];
        for (std::size_t k = 0; k < kASaveDataLayers.size(); ++k)
            if (Has(d.*kSSaveDataAvatarLayers[k], i)) (d.*kSSaveDataAvatarLayers[k])[i] = r.*kASaveDataLayers[k];
        d.iAvatarX[i] = StoredCoordinate(o.position.x);
        if (Has(d.iAvatarY, i)) d.iAvatarY[i] = StoredCoordinate(o.position.y);
        if (Has(d.bMAvatar, i)) d.bMAvatar[i] = o.bMirror;
    }
    for (const ObjectColumns& col : kObjectColumns) {
        const PlacedList& list = scene.of(col.iCategory);
        // The shortest of the four columns sets the count, so the loop can index them all
        // unchecked. The bubble text is not among them and has its own check.
        const std::size_t count = std::min({list.size(), (d.*col.names).size(), (d.*col.xs).size(), (d.*col.ys).size(),
                                            (d.*col.mirrors).size()});
        d.*col.count = int32_t(count);
        for (std::size_t i = 0; i < count; ++i) {
            const PlacedObject& o = list[i];
            (d.*col.names)[i] = codes.Code(col.iCategory, o.iEntry);
            if (col.iCategory == SceneCategory::SpeechBubble && Has(d.sSpeechBubbleText, i)) d.sSpeechBubbleText[i] = o.sText;
            (d.*col.xs)[i] = StoredCoordinate(o.position.x);
            (d.*col.ys)[i] = StoredCoordinate(o.position.y);
            (d.*col.mirrors)[i] = o.bMirror;
        }
    }
    d.iBackgroundIndex = scene.iBackgroundIndex;
}

// The arrays get their lengths first, because WriteSceneRecord fills them but never makes them
// longer.
SSaveData MakeSaveData(const SceneRecords& scene, const SceneCodes& codes) {
    SSaveData d;
    d.InitAvatars(kSSaveDataAvatarLength);
    d.InitItems(kSSaveDataObjectLength);
    WriteSceneRecord(scene, codes, d);
    return d;
}

SceneRecords RecordsFromSaveData(const SSaveData& d, const SceneCodes& codes) {
    SceneRecords scene;
    // A stored count is not relied on: -1 becomes 0, and 9 with arrays of 5 becomes 5.
    const int avatars = std::clamp(d.iCountAvatar, 0, int(d.iAvatarX.size()));
    for (std::size_t i = 0; i < std::size_t(avatars); ++i) {
        // Starts from defaults, so a column too short for this avatar leaves the default in place.
        ASaveData r;
        for (std::size_t k = 0; k < kASaveDataParts.size(); ++k)
            if (Has(d.*kSSaveDataAvatarParts[k], i)) r.*kASaveDataParts[k] = (d.*kSSaveDataAvatarParts[k])[i];
        for (std::size_t k = 0; k < kASaveDataColors.size(); ++k)
            if (Has(d.*kSSaveDataAvatarColors[k], i)) r.*kASaveDataColors[k] = (d.*kSSaveDataAvatarColors[k])[i];
        for (std::size_t k = 0; k < kASaveDataMirrors.size(); ++k)
            if (Has(d.*kSSaveDataAvatarMirrors[k], i)) r.*kASaveDataMirrors[k] = (d.*kSSaveDataAvatarMirrors[k])[i];
        for (std::size_t k = 0; k < kASaveDataLayers.size(); ++k)
            if (Has(d.*kSSaveDataAvatarLayers[k], i)) r.*kASaveDataLayers[k] = (d.*kSSaveDataAvatarLayers[k])[i];
        // iEntry, iAvatarSlot and node keep their defaults (0, -1 and empty): the stored form
        // holds none of them for an avatar.
        PlacedObject o;
        o.iCategory = SceneCategory::Avatar;
        o.bMirror = Has(d.bMAvatar, i) && d.bMAvatar[i];
        o.position = {float(d.iAvatarX[i]), Has(d.iAvatarY, i) ? float(d.iAvatarY[i]) : 0.f};
        o.avatar = std::make_shared<const ASaveData>(std::move(r));
        scene.of(SceneCategory::Avatar).push_back(std::move(o));
    }
    for (const ObjectColumns& col : kObjectColumns) {
        // Unlike in writing, only the names limit the count; an object whose other columns are too
        // short is still rebuilt, unflipped or at coordinate 0.
        const std::size_t count = std::size_t(std::clamp(int(d.*col.count), 0, int((d.*col.names).size())));
        for (std::size_t i = 0; i < count; ++i) {
            PlacedObject o;
            o.iCategory = col.iCategory;
            o.iEntry = codes.Entry(col.iCategory, (d.*col.names)[i]);
            o.bMirror = Has(d.*col.mirrors, i) && (d.*col.mirrors)[i];
            o.position = {Has(d.*col.xs, i) ? float((d.*col.xs)[i]) : 0.f, Has(d.*col.ys, i) ? float((d.*col.ys)[i]) : 0.f};
            // A stored text that is null becomes an empty string.
            if (col.iCategory == SceneCategory::SpeechBubble && Has(d.sSpeechBubbleText, i))
                o.sText = d.sSpeechBubbleText[i].value_or("");
            scene.of(col.iCategory).push_back(std::move(o));
        }
    }
    scene.iBackgroundIndex = d.iBackgroundIndex;
    return scene;
}
