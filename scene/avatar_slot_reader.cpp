// SPDX-License-Identifier: MIT
#include "scene/avatar_slot_reader.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "avatar/saved_avatars.h"
#include "platform/base/log.h"
#include "platform/prefs/pref_store.h"

namespace {
constexpr std::string_view kEmptyText = "empty";
}

AvatarSlot AvatarSlotReader::Read(pw::PrefStore& store, int slot) {
    auto hit = std::find_if(m_entries.begin(), m_entries.end(), [slot](const Entry& e) { return e.slot == slot; });
    if (hit != m_entries.end()) {
        // Moving the hit to the back protects it from eviction: with slots 3, 5, 7 held, reading 3
        // leaves 5, 7, 3.
        Entry e = std::move(*hit);
        m_entries.erase(hit);
        m_entries.push_back(std::move(e));
        return m_entries.back().value;
    }
    // Returned unchanged when the key is absent or holds the empty marker.
    AvatarSlot value;
    std::string key = AvatarSlotKey(slot);
    // Presence from the value's length alone; only a slot that can be used is read in full.
    if (std::optional<std::size_t> length = store.stringSize(key); length && *length > kAvatarSlotTextLimit) {
        // No avatar is that long; the text is left unread, as the avatar editor leaves it.
        pw::logError("scene editor: " + key + ": longer than " + std::to_string(kAvatarSlotTextLimit) + " bytes");
        value.look = SlotLook::Damaged;
    } else if (length) {
        std::string text = store.getString(key, kEmptyText);
        if (text != kEmptyText) {
            if (auto record = ASaveDataFromBase64(text)) {
                value.look = SlotLook::Used;
                value.record = std::make_shared<const ASaveData>(std::move(*record));
            } else {
                pw::logError("scene editor: " + key + ": " + record.error());
                value.look = SlotLook::Damaged;
            }
        }
    }
    // Only a miss gets here; dropping the front entry first keeps the list within kCacheSize.
    if (m_entries.size() >= kCacheSize) m_entries.erase(m_entries.begin());
    m_entries.push_back({slot, value});
    return value;
}

void AvatarSlotReader::Forget(int slot) {
    std::erase_if(m_entries, [slot](const Entry& e) { return e.slot == slot; });
}
