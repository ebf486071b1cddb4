// SPDX-License-Identifier: MIT
#pragma once
// The avatar slots: "AvatarData" + n holds the Base64 text of one ASaveData, or "empty".
// Loading fills the figure from the edited slot; saving writes the figure back and flushes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/a_save_data.h"
#include "avatar/avatar_figure.h"
#include "platform/base/result.h"

namespace pw { class PrefStore; }

inline constexpr int kAvatarSlotCount = 2997;   // 999 pages of 3
/// The longest slot text read: a real record's text is under 2 KiB (a 256 to 1024 byte buffer in
/// Base64). A longer text is unreadable and is not kept in memory; it stays stored as it is.
inline constexpr std::size_t kAvatarSlotTextLimit = 64 * 1024;
/// What sSaveData holds for a slot whose text is over the limit (the text itself is not kept).
inline constexpr std::string_view kOversizedSlot = "unreadable: too long";
/// "AvatarData" + n, n in decimal.
std::string AvatarSlotKey(int slot);

/// The saved part a wearable category (0..20) is stored in: the part named as the category's base
/// layer is, less "Base" (both pants lists are Pants). None outside 0..20.
std::optional<AvatarPart> SavedPartOf(int category);

/// Mirror flags, colours, worn codes (in the stored order of wearing), colours applied, layer flags:
/// rebuilds the figure from a record. A worn pose puts the body with a pose.
void ApplyRecordToFigure(const ASaveData& record, AvatarFigure& figure);
/// The record of what the figure wears: codes or "none", mirror flags of worn parts, colours, flags.
void FillRecordFromFigure(const AvatarFigure& figure, ASaveData& record);

class SavedAvatars {
public:
    enum class LoadOutcome {
        NewAvatar,   // no slot, or a free one: the figure stays as the screen shows it
        Loaded,
        Unreadable,  // not Base64, not a message, or not an ASaveData: the figure and the slot stay as they were
    };

    std::vector<std::string> sSaveData;   // every slot's text, read at start
    int iEditIndex = -1;                  // the slot being edited
    ASaveData ASD_Data;                   // the working record

    /// Reads every slot; then loads slot `avatarEditNumber` (-1 for none) into the figure.
    /// An unreadable slot is neither rewritten nor freed: its text stays until the player saves over it.
    LoadOutcome LoadAvatar(pw::PrefStore& prefs, int avatarEditNumber, AvatarFigure& figure);
    /// Writes the figure into slot iEditIndex and flushes the store, so "Avatar Saved." is true
    /// even when the process dies right after. Fails for a slot outside 0..2996 or a failed flush;
    /// then the slot stays as it was, in the store and in sSaveData.
    pw::Status SaveData(pw::PrefStore& prefs, const AvatarFigure& figure);

    std::string lastError;   // why the last load found the slot unreadable
};
