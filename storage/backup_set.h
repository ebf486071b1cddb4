// SPDX-License-Identifier: MIT
#pragma once
// What a backup holds and how it comes back: the three settings, every used avatar slot and every
// used scene slot with its title and thumbnail. Restoring adds what the file holds into free slots
// (its own number when free, else the lowest free one) and never writes over a used slot; each
// record is checked with the slot's own reader first, so a file that passed its checksum but holds
// a broken record still adds only what the editors can open. The settings window and `pomwick backup` both use it.

#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/backup_file.h"
#include "platform/base/result.h"

namespace pw { class PrefStore; }

/// The avatar slots as the avatar editor keeps them; the caller gives them, with their own reader,
/// since saved avatars are the avatar editor's records (see AvatarBackupSlots in avatar/).
struct BackupSlots {
    std::string_view sPrefix;                          // "AvatarData"
    int iCount = 0;                                    // slots 0..iCount-1
    std::size_t iTextLimit = 0;                        // longer texts are refused unread
    std::function<pw::Status(std::string_view)> check; // the slot's reader: ok when it can be opened
};

/// The store's settings, avatars and scenes as backup entries (slot keys keep their numbers).
std::vector<BackupEntry> CollectBackup(pw::PrefStore& prefs, const BackupSlots& avatars);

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
    int iUnreadableAvatars = 0;  // of those, avatars
    int iUnreadableScenes = 0;   // and scenes (a scene that came without its picture or title is not one)
    int iNoRoom = 0;             // records left out because every slot was used
    std::vector<std::string> unreadable;   // "AvatarData4: ..." per refused record
    std::vector<int> avatarSlots, sceneSlots;   // the slots written, in the order written
};

/// Writes the entries into the store and flushes it. A record goes back to its own slot number
/// when that is free, else to the lowest free slot. Fails, with the store as it was, when the
/// flush fails; a refused record is counted in the outcome and never written.
pw::Result<RestoreOutcome> RestoreBackup(pw::PrefStore& prefs, std::span<const BackupEntry> entries,
                                         const BackupSlots& avatars, const RestoreOptions& options = {});
