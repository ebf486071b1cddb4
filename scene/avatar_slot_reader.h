// SPDX-License-Identifier: MIT
#pragma once
// Reads the avatar strip's slots one at a time, only when a page shows them: a store with every
// one of the 2997 slots used opens the editor as fast as an empty one. The few slots read last are
// kept, so paging back and forth does not decode them again.

#include <cstddef>
#include <memory>
#include <vector>

#include "avatar/a_save_data.h"

namespace pw { class PrefStore; }

enum class SlotLook { Empty, Used, Damaged };

/// What one avatar slot holds: free, a readable record, or a text that cannot be read (kept as it
/// is: reading never frees or rewrites a slot).
struct AvatarSlot {
    SlotLook look = SlotLook::Empty;
    std::shared_ptr<const ASaveData> record;   // Used only
};

class AvatarSlotReader {
public:
    /// How many slots stay decoded (a few pages either side of the one shown).
    static constexpr std::size_t kCacheSize = 12;

    /// The slot's state; absent keys and values of another type are free.
    AvatarSlot Read(pw::PrefStore& store, int slot);
    /// Forgets a slot after its text changed (deleted, saved).
    void Forget(int slot);
    void Clear() { m_entries.clear(); }

private:
    struct Entry { int slot; AvatarSlot value; };
    std::vector<Entry> m_entries;   // most recently read last
};
