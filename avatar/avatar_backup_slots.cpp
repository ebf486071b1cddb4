// SPDX-License-Identifier: MIT
#include "avatar/avatar_backup_slots.h"

#include "avatar/a_save_data.h"
#include "avatar/saved_avatars.h"

// Describes the avatar slots to a backup; the check decodes a text fully, drops the record and
// returns only success or the error.
BackupSlots AvatarBackupSlots() {
    BackupSlots s;
    s.sPrefix = "AvatarData";
    s.iCount = kAvatarSlotCount;
    s.iTextLimit = kAvatarSlotTextLimit;
    s.check = [](std::string_view text) -> pw::Status {
        if (auto record = ASaveDataFromBase64(text); !record) return pw::fail(record.error());
        return {};
    };
    return s;
}
