// SPDX-License-Identifier: MIT
#pragma once
// What the scene editor placed, as records it owns: one PlacedObject per avatar, item, pet,
// speech bubble or text sticker, in one list per category, plus the background. A record says
// its category, catalogue entry, flip, position and text (and for an avatar the record she was
// drawn from), so nothing about a placed object is ever read back from a node's or a picture's
// name. The stored scene (SSaveData) is made from these records and gives them back; the nodes
// on screen are drawn from them.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/a_save_data.h"
#include "catalogue/catalogue_data.h"
#include "platform/base/vec.h"
#include "platform/node/node_ref.h"
#include "scene/scene_categories.h"
#include "storage/s_save_data.h"

/// One placed object. Category, entry, flip and avatar never change once placed; position and
/// text follow the node: the editor copies them from it when a press on it ends, when a
/// bubble's typing ends and whenever the scene is recorded.
struct PlacedObject {
    int iCategory = SceneCategory::Etc;        // 0 avatar .. 4 text sticker
    int iEntry = 0;                            // catalogue entry of the category (a bubble's own entry 2k); 0 for avatars
    bool bMirror = false;                      // placed flipped
    pw::Vec2 position;                         // local position in its category's parent node
    std::string sText;                         // the typed text of a speech bubble
    std::shared_ptr<const ASaveData> avatar;   // avatars: the record she is drawn from (never changed: shared)
    int iAvatarSlot = -1;                      // avatars: the strip slot she was placed from; -1 rebuilt from a stored scene
    pw::NodeRef node;                          // the node that shows it; empty once destroyed

    pw::Node* get() const { return node.get(); }
    /// The same object without its node (what a stored scene or an undo step keeps).
    PlacedObject Detached() const {
        PlacedObject o = *this;
        o.node = {};
        return o;
    }
    /// Records compare by what they say, not by the node showing them.
    bool SameAs(const PlacedObject& o) const;
};
using PlacedList = std::vector<PlacedObject>;

/// The whole scene as records: the placed objects of categories 0..4 in placement order (which
/// is also their drawing order inside a category) and the background's entry.
struct SceneRecords {
    std::array<PlacedList, SceneCategory::kPlacedCount> lists;
    int iBackgroundIndex = 0;

    PlacedList& of(int iCategory) { return lists.at(std::size_t(iCategory)); }
    const PlacedList& of(int iCategory) const { return lists.at(std::size_t(iCategory)); }
    bool SameAs(const SceneRecords& o) const;
};

/// The scene catalogues (index = category - 1) seen as codes: a record's entry becomes its stored
/// name, a stored name its entry.
class SceneCodes {
public:
    explicit SceneCodes(std::span<const SceneData> lists) : m_lists(lists) {}
    /// The code of entry e of category 1..4 (5 for backgrounds); none outside the catalogue.
    NullableString Code(int iCategory, int iEntry) const;
    /// The first entry whose code is sCode; for bubbles only their own entries (even ones), never
    /// a text style. 0 when none has it: a lost code is rebuilt from the category's first entry.
    int Entry(int iCategory, const NullableString& sCode) const;
    /// Entries the category's list holds (bubbles: their own entries and text styles).
    int Size(int iCategory) const;

private:
    std::span<const SceneData> m_lists;
};

/// A stored coordinate: truncated toward zero, clamped to the int range (NaN: 0).
int32_t StoredCoordinate(float v);

/// Writes the scene into a working record: the counts, the first count entries of every array of
/// each kind and the background. Entries at and after the counts are left as they are; they mean
/// nothing, and a working record keeps what an earlier save put there (the stored form does).
/// At most the record's array lengths are written (5 avatars, 150 objects of a kind).
void WriteSceneRecord(const SceneRecords& scene, const SceneCodes& codes, SSaveData& record);
/// A new record (arrays of 5 and 150) holding the scene.
SSaveData MakeSaveData(const SceneRecords& scene, const SceneCodes& codes);
/// The records of a stored scene, without nodes; a stored name the catalogue no longer has
/// becomes the category's first entry.
SceneRecords RecordsFromSaveData(const SSaveData& record, const SceneCodes& codes);
