// SPDX-License-Identifier: MIT
#include "storage/backup_set.h"

#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "platform/base/parse_number.h"
#include "platform/prefs/pref_store.h"
#include "storage/base64.h"
#include "storage/s_save_data.h"
#include "storage/scene_slots.h"

namespace {

// Gathers settings, avatars and scenes from the preference store into backup entries, and puts
// such entries back. CollectBackup skips free slots. RestoreBackup first sorts the entries by key,
// then checks each one, has a SlotPlacer choose a free slot and writes it, so occupied slots are
// not overwritten. Entries that fail a check are counted and named in the outcome while the rest
// goes on; only a failed flush fails the whole restore, and then each key written is reverted.
struct Setting {
    const char* key;
    pw::PrefType type;
    float fDefault;   // what the game plays with until it is first set; < 0: none (taken from the system)
};
// The settings window's three settings, as the global state stores them.
constexpr Setting kSettings[] = {{"Language", pw::PrefType::Int, -1},
                                 {"MusicVolume", pw::PrefType::Float, 1},
                                 {"SoundVolume", pw::PrefType::Float, 1}};

constexpr std::string_view kScenePrefix = "SceneData";
constexpr std::string_view kTitlePrefix = "SceneTitle";
constexpr std::string_view kImagePrefix = "SceneImage";

/// The slot number of "Prefix" + n, n in 0..count-1 written without leading zeros.
std::optional<int> SlotOf(std::string_view key, std::string_view prefix, int count) {
    // The prefix is followed by the plain number: SceneData12 gives 12, while SceneData012 and a
    // bare SceneData give nothing. Refusing leading zeros keeps SceneData7 and SceneData07 from
    // both claiming slot 7.
    if (!key.starts_with(prefix)) return std::nullopt;
    std::string_view digits = key.substr(prefix.size());
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    auto n = pw::parseInt(digits);
    if (!n || *n < 0 || *n >= count) return std::nullopt;
    return *n;
}

const std::string* Text(const BackupEntry& e) { return std::get_if<std::string>(&e.value); }

// A slot is free when its key is missing or holds the empty marker. A value that is not a string
// counts as used, so it is not overwritten. The size is compared first, which spares reading a
// long text just to see that it is not the marker.
bool IsFree(pw::PrefStore& prefs, const std::string& key) {
    std::optional<std::size_t> size = prefs.stringSize(key);
    if (!size) return !prefs.has(key);
    return *size == SceneSlots::kEmpty.size() && prefs.getString(key, SceneSlots::kEmpty) == SceneSlots::kEmpty;
}

/// Hands out free slots: the record's own number when that slot is free, so a backup restored
/// into an empty store puts everything back where it was; else the lowest free one.
class SlotPlacer {
public:
    SlotPlacer(pw::PrefStore& prefs, int count, std::function<std::string(int)> key, const std::set<int>& keep)
        : m_prefs(prefs), m_count(count), m_key(std::move(key)), m_keep(keep) {}
    // Returns -1 when no slot is left. The choice is read from the store and not reserved, so the
    // caller must write the slot before asking again, or it may get the same one. With slots 0 and
    // 1 of 3 used, a record wanting 1 gets 2.
    int place(int wanted) {
        if (wanted >= 0 && wanted < m_count && free(wanted)) return wanted;
        // Slots are only ever filled here, so every slot below m_low stays used.
        while (m_low < m_count && !free(m_low)) ++m_low;
        return m_low < m_count ? m_low : -1;
    }

private:
    // Slots in m_keep count as used even when the store has them empty.
    bool free(int n) { return !m_keep.contains(n) && IsFree(m_prefs, m_key(n)); }
    pw::PrefStore& m_prefs;
    int m_count;
    std::function<std::string(int)> m_key;
    const std::set<int>& m_keep;
    int m_low = 0;
};

// The text must be within the limit before it is decoded, and the bytes must begin with FF D8, the
// JPEG start marker. The picture itself is not decoded here.
bool ThumbnailReadable(const std::string& text) {
    if (text.size() > SceneSlots::kImageTextLimit) return false;
    auto bytes = Base64Decode(text);
    return bytes && bytes->size() > 3 && (*bytes)[0] == 0xFF && (*bytes)[1] == 0xD8;
}

std::string SlotKey(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

} // namespace

std::vector<BackupEntry> CollectBackup(pw::PrefStore& prefs, const BackupSlots& avatars) {
    std::vector<BackupEntry> out;
    for (const Setting& s : kSettings) {
        std::optional<pw::PrefValue> v = prefs.get(s.key);
        // A setting that is missing or stored under another type falls back to its default.
        // Language has none (-1), so it is then left out of the backup.
        if (v && pw::prefTypeOf(*v) == s.type) out.push_back({s.key, *v});
        else if (s.fDefault >= 0) out.push_back({s.key, s.fDefault});   // a volume never moved is at its default
    }
    for (int n = 0; n < avatars.iCount; ++n) {
        std::string key = SlotKey(avatars.sPrefix, n);
        if (IsFree(prefs, key)) continue;
        if (std::optional<pw::PrefValue> v = prefs.get(key); v && std::holds_alternative<std::string>(*v))
            out.push_back({key, std::move(*v)});
    }
    // The scene text decides for all three keys: when it is free, a title or picture left in that
    // slot is not backed up.
    for (int n = 0; n < SceneSlots::iSaveDataMax; ++n) {
        std::string key = SceneDataKey(n);
        if (IsFree(prefs, key)) continue;
        for (const std::string& k : {key, SceneTitleKey(n), SceneImageKey(n)})
            if (std::optional<pw::PrefValue> v = prefs.get(k); v && std::holds_alternative<std::string>(*v))
                out.push_back({k, std::move(*v)});
    }
    return out;
}

pw::Result<RestoreOutcome> RestoreBackup(pw::PrefStore& prefs, std::span<const BackupEntry> entries,
                                         const BackupSlots& avatars, const RestoreOptions& options) {
    // Anything the game had pending goes first, so a failure below puts back only what this wrote.
    if (pw::Status s = prefs.flush(); !s) return pw::fail(s.error());
    RestoreOutcome out;
    enum class Kind { Avatar, Scene, Other };
    // Each refusal adds to the total and to the list of reasons; only a refused avatar or scene
    // text also adds to its own count. A bad title therefore does not count as a lost scene.
    auto refuse = [&out](const std::string& key, const std::string& why, Kind kind = Kind::Other) {
        ++out.iUnreadable;
        if (kind == Kind::Avatar) ++out.iUnreadableAvatars;
        if (kind == Kind::Scene) ++out.iUnreadableScenes;
        out.unreadable.push_back(key + ": " + why);
    };

    // The three entries of one scene can stand anywhere in the file, so they are gathered by slot
    // number first. The pointers refer to the caller's entries and need them unchanged until the
    // end.
    struct Scene {
        const BackupEntry* data = nullptr;
        const BackupEntry* title = nullptr;
        const BackupEntry* image = nullptr;
    };
    std::vector<const BackupEntry*> avatarEntries;
    std::map<int, Scene> scenes;   // by the slot number in the file, so they keep their order
    std::vector<const BackupEntry*> settings;
    for (const BackupEntry& e : entries) {
        if (SlotOf(e.key, avatars.sPrefix, avatars.iCount)) { avatarEntries.push_back(&e); continue; }
        if (auto n = SlotOf(e.key, kScenePrefix, SceneSlots::iSaveDataMax)) { scenes[*n].data = &e; continue; }
        if (auto n = SlotOf(e.key, kTitlePrefix, SceneSlots::iSaveDataMax)) { scenes[*n].title = &e; continue; }
        if (auto n = SlotOf(e.key, kImagePrefix, SceneSlots::iSaveDataMax)) { scenes[*n].image = &e; continue; }
        bool known = false;
        for (const Setting& s : kSettings)
            if (e.key == s.key) {
                known = true;
                if (pw::prefTypeOf(e.value) == s.type) settings.push_back(&e);
                else refuse(e.key, "not a setting's type");
            }
        if (!known) refuse(e.key, "not something a backup holds");
    }

    std::vector<std::string> written;
    // Every change is noted by key, because the revert after a failed flush goes by this list.
    auto write = [&](const std::string& key, const pw::PrefValue& v) {
        prefs.set(key, v);
        written.push_back(key);
    };

    auto avatarKey = [&avatars](int n) { return SlotKey(avatars.sPrefix, n); };
    SlotPlacer avatarSlots(prefs, avatars.iCount, avatarKey, options.keepAvatarSlots);
    for (const BackupEntry* e : avatarEntries) {
        const std::string* text = Text(*e);
        if (!text) { refuse(e->key, "not a text", Kind::Avatar); continue; }
        if (*text == SceneSlots::kEmpty) continue;
        if (text->size() > avatars.iTextLimit) { refuse(e->key, "too long", Kind::Avatar); continue; }
        // Without a check function each avatar is refused, since nothing can tell whether its text
        // is readable.
        if (pw::Status readable = avatars.check ? avatars.check(*text) : pw::Status(pw::fail("no reader")); !readable) {
            refuse(e->key, readable.error(), Kind::Avatar);
            continue;
        }
        // SlotOf cannot come back empty here: the entry was put in this list by the same test.
        int to = avatarSlots.place(*SlotOf(e->key, avatars.sPrefix, avatars.iCount));
        if (to < 0) { ++out.iNoRoom; continue; }
        write(avatarKey(to), *text);
        out.avatarSlots.push_back(to);
        ++out.iAvatars;
    }

    // SlotPlacer keeps a reference to the set, so it has to be a named object that outlives the
    // placer.
    const std::set<int> none;
    SlotPlacer sceneSlots(prefs, SceneSlots::iSaveDataMax, SceneDataKey, none);
    // Scenes go in by ascending slot number, and a moved scene can take the slot a later one
    // wanted. If the store holds only slot 0 and the file has 0 and 1, scene 0 goes to slot 1, and
    // scene 1 then goes to 2.
    for (const auto& [n, scene] : scenes) {
        std::string key = SceneDataKey(n);
        const std::string* text = scene.data ? Text(*scene.data) : nullptr;
        // A group exists only because one of its pieces was found, so without data there is a
        // title or an image to name.
        if (!scene.data) { refuse(scene.title ? scene.title->key : scene.image->key, "no scene beside it"); continue; }
        if (!text) { refuse(key, "not a text", Kind::Scene); continue; }
        if (*text == SceneSlots::kEmpty) continue;
        if (text->size() > SceneSlots::kSceneTextLimit) { refuse(key, "too long", Kind::Scene); continue; }
        // The record is decoded only to prove it can be read; the text is stored as it came.
        if (auto record = SSaveDataFromBase64(*text); !record) { refuse(key, record.error(), Kind::Scene); continue; }
        int to = sceneSlots.place(n);
        if (to < 0) { ++out.iNoRoom; continue; }
        write(SceneDataKey(to), *text);
        // A free slot may still carry an old title or picture: the scene's own replace them.
        const std::string* title = scene.title ? Text(*scene.title) : nullptr;
        // The limit is in bytes, allowing four for each character, the most UTF-8 uses. A refused
        // title does not hold the scene back; it is restored with an empty one.
        if (scene.title && (!title || title->size() > 4 * std::size_t(SceneSlots::kTitleMaxLength)))
            refuse(scene.title->key, "not a title");
        write(SceneTitleKey(to), std::string(title && title->size() <= 4 * std::size_t(SceneSlots::kTitleMaxLength) ? *title : ""));
        const std::string* image = scene.image ? Text(*scene.image) : nullptr;
        if (image && ThumbnailReadable(*image)) {
            write(SceneImageKey(to), *image);
        } else {
            if (scene.image) refuse(scene.image->key, "not a thumbnail");
            if (prefs.has(SceneImageKey(to))) {
                prefs.remove(SceneImageKey(to));
                // A removal is noted like a write, so that a failed flush brings the old picture
                // back too.
                written.push_back(SceneImageKey(to));
            }
        }
        out.sceneSlots.push_back(to);
        ++out.iScenes;
    }

    // Settings of the wrong type were already refused during sorting, whether or not the caller
    // asked for settings to be restored.
    if (options.bSettings && !settings.empty()) {
        for (const BackupEntry* e : settings) write(e->key, e->value);
        out.bSettings = true;
    }

    if (pw::Status s = prefs.flush(); !s) {
        for (const std::string& key : written) prefs.revert(key);
        return pw::fail(s.error());
    }
    return out;
}
