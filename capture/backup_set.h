// SPDX-License-Identifier: MIT
#pragma once
// What a backup holds and how it comes back: the three settings, every used avatar slot and every
// used scene slot with its title and thumbnail. Restoring adds what the file holds into free slots
// (its own number when free, else the lowest free one) and never writes over a used slot; each
// record is checked with the slot's own reader first, so a file that passed its checksum but holds
// a broken record still adds only what the editors can open. The settings window and `pomwick backup` both use it.

#include <set>
#include <span>
#include <string>
#include <vector>

#include "capture/backup_file.h"
#include "platform/base/result.h"

namespace pw { class PrefStore; }

/// The store's settings, avatars and scenes as backup entries (slot keys keep their numbers).
std::vector<BackupEntry> CollectBackup(pw::PrefStore& prefs);

struct RestoreOptions {
    /// Avatar slots left alone even when free (the slot the avatar editor is editing).
    std::set<int> keepAvatarSlots;
    bool bSettings = true;   // take the file's settings too
};

struct RestoreOutcome {
    int iAvatars = 0;            // avatars added
    int iScenes = 0;             // scenes added
    bool bSettings = false;      // the settings were taken
    int iUnreadable = 0;         // records their reader refused, and entries of no known kind
    int iNoRoom = 0;             // records left out because every slot was used
    std::vector<std::string> unreadable;   // "AvatarData4: ..." per refused record
    std::vector<int> avatarSlots, sceneSlots;   // the slots written, in the order written
};

/// Writes the entries into the store and flushes it. A record goes back to its own slot number
/// when that is free, else to the lowest free slot. Fails, with the store as it was, when the
/// flush fails; a refused record is counted in the outcome and never written.
pw::Result<RestoreOutcome> RestoreBackup(pw::PrefStore& prefs, std::span<const BackupEntry> entries,
                                         const RestoreOptions& options = {});
