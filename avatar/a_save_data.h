// SPDX-License-Identifier: MIT
#pragma once
// One saved avatar: what the figure needs to be rebuilt. A used slot "AvatarData" + n holds the
// Base64 text of an [MS-NRBF] message whose root is this record; member order is the stored order.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/result.h"
#include "storage/growing_buffer.h"
#include "storage/nrbf_types.h"
#include "storage/record_layout.h"

struct ASaveData {
    // Members in stored order, made from the lists in storage/record_layout.h.
    // Item code worn in each part (sHairBack, ... sHat), "none" when not worn; null in a new record.
#define PW_ASAVE_CODE(P) NullableString s##P;
    PW_AVATAR_PARTS(PW_ASAVE_CODE)
#undef PW_ASAVE_CODE

    // iColorSkinIndex, iColorHairIndex, iColorEyeIndex.
#define PW_ASAVE_COLOR(C) int32_t iColor##C##Index = 0;
    PW_AVATAR_COLORS(PW_ASAVE_COLOR)
#undef PW_ASAVE_COLOR

    // The part's item is worn mirrored (bMHairBack, ... bMHat); false when the part is not worn.
#define PW_ASAVE_MIRROR(P) bool bM##P = false;
    PW_AVATAR_PARTS(PW_ASAVE_MIRROR)
#undef PW_ASAVE_MIRROR

    // Layer switch flags (iLayerWing, ... iLayerGlass), 0 or 1.
#define PW_ASAVE_LAYER(P) int32_t iLayer##P = 0;
    PW_AVATAR_LAYERS(PW_ASAVE_LAYER)
#undef PW_ASAVE_LAYER

    /// A new record with every member copied.
    ASaveData Clone() const { return *this; }

    bool operator==(const ASaveData&) const = default;
};

/// The record's class name in the stream.
inline constexpr std::string_view kASaveDataClassName = "ASaveData";

// The members in stored order, grouped by type (the order of the names in storage/record_layout.h),
// so code that copies avatars into the scene record's arrays can walk them together.
inline constexpr std::array<NullableString ASaveData::*, kAvatarPartCount> kASaveDataParts = {
#define PW_ASAVE_CODE(P) &ASaveData::s##P,
    PW_AVATAR_PARTS(PW_ASAVE_CODE)
#undef PW_ASAVE_CODE
};
inline constexpr std::array<int32_t ASaveData::*, kAvatarColorCount> kASaveDataColors = {
#define PW_ASAVE_COLOR(C) &ASaveData::iColor##C##Index,
    PW_AVATAR_COLORS(PW_ASAVE_COLOR)
#undef PW_ASAVE_COLOR
};
inline constexpr std::array<bool ASaveData::*, kAvatarPartCount> kASaveDataMirrors = {
#define PW_ASAVE_MIRROR(P) &ASaveData::bM##P,
    PW_AVATAR_PARTS(PW_ASAVE_MIRROR)
#undef PW_ASAVE_MIRROR
};
inline constexpr std::array<int32_t ASaveData::*, kAvatarLayerSwitchCount> kASaveDataLayers = {
#define PW_ASAVE_LAYER(P) &ASaveData::iLayer##P,
    PW_AVATAR_LAYERS(PW_ASAVE_LAYER)
#undef PW_ASAVE_LAYER
};

/// The code and mirror members of one part.
inline NullableString& PartCode(ASaveData& r, AvatarPart p) { return r.*kASaveDataParts[std::size_t(p)]; }
inline const NullableString& PartCode(const ASaveData& r, AvatarPart p) { return r.*kASaveDataParts[std::size_t(p)]; }
inline bool& PartMirror(ASaveData& r, AvatarPart p) { return r.*kASaveDataMirrors[std::size_t(p)]; }
inline bool PartMirror(const ASaveData& r, AvatarPart p) { return r.*kASaveDataMirrors[std::size_t(p)]; }

/// The message in a buffer grown as the stored form requires (zeros after MessageEnd).
GrowingBuffer SerializeASaveData(const ASaveData& data);
/// Reads a message whose root is an ASaveData; bytes after MessageEnd are ignored.
pw::Result<ASaveData> DeserializeASaveData(std::span<const uint8_t> bytes);

/// The slot text: Base64 of the whole serialisation buffer.
std::string ASaveDataToBase64(const ASaveData& data);
/// Decodes a slot text; fails on text that is not Base64, not a message, or not an ASaveData.
pw::Result<ASaveData> ASaveDataFromBase64(std::string_view text);
