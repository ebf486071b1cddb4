// SPDX-License-Identifier: MIT
#pragma once
// The avatar slots as a backup sees them: their keys, how many there are, and their own reader.

#include "storage/backup_set.h"

/// "AvatarData" + n for n in 0..2996; a text is restorable when ASaveDataFromBase64 reads it.
BackupSlots AvatarBackupSlots();
