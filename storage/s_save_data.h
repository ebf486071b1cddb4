// SPDX-License-Identifier: MIT
#pragma once
// One saved scene. A used slot "SceneData" + n holds the Base64 text of an [MS-NRBF] message whose
// root is this record. Per-avatar arrays have one element per avatar of the scene (5 after
// InitAvatars), per-object arrays one per object of that kind (150 after InitItems); entries at and
// after the count of their kind carry no meaning.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "storage/growing_buffer.h"
#include "storage/nrbf_types.h"
#include "storage/record_layout.h"

/// Length of every per-avatar array and of every per-object array: also the scene editor's limit
/// of avatars and of objects of each kind, which are these constants (written nowhere else).
inline constexpr int kSSaveDataAvatarLength = 5;
inline constexpr int kSSaveDataObjectLength = 150;

struct SSaveData {
    using Strings = std::vector<NullableString>;
    using Ints = std::vector<int32_t>;
    using Bools = std::vector<bool>;

    int32_t iCountAvatar = 0;
    int32_t iCountEtc = 0;
    int32_t iCountPet = 0;
    int32_t iCountSpeechBubble = 0;
    int32_t iCountFont = 0;
    int32_t iBackgroundIndex = 0;

    // Element i is the member of the same name of avatar i's ASaveData (sHairBack, ... iLayerGlass),
    // made from the lists in storage/record_layout.h, in stored order.
#define PW_SSAVE_CODES(P) Strings s##P;
#define PW_SSAVE_COLORS(C) Ints iColor##C##Index;
#define PW_SSAVE_MIRRORS(P) Bools bM##P;
#define PW_SSAVE_LAYERS(P) Ints iLayer##P;
    PW_AVATAR_PARTS(PW_SSAVE_CODES)
    PW_AVATAR_COLORS(PW_SSAVE_COLORS)
    PW_AVATAR_PARTS(PW_SSAVE_MIRRORS)
    PW_AVATAR_LAYERS(PW_SSAVE_LAYERS)
#undef PW_SSAVE_CODES
#undef PW_SSAVE_COLORS
#undef PW_SSAVE_MIRRORS
#undef PW_SSAVE_LAYERS

    // Stored names of the placed objects, and the typed text of each speech bubble.
    Strings sEtc, sPet, sSpeechBubble, sSpeechBubbleText, sFont;
    // Local positions (truncated toward zero) and mirror flags; avatars first, then each object kind.
    Ints iAvatarX, iEtcX, iPetX, iSpeechBubbleX, iFontX;
    Ints iAvatarY, iEtcY, iPetY, iSpeechBubbleY, iFontY;
    Bools bMAvatar, bMEtc, bMPet, bMSpeechBubble, bMFont;

    /// Creates every per-avatar array with `iLength` null, 0 or false elements.
    void InitAvatars(int iLength);
    /// Creates every per-object array with `iLength` null, 0 or false elements.
    void InitItems(int iLength);

    bool operator==(const SSaveData&) const = default;
};

/// The record's class name in the stream.
inline constexpr std::string_view kSSaveDataClassName = "SSaveData";

// The per-avatar arrays in stored order, parallel to kASaveDataParts / Colors / Mirrors / Layers.
inline constexpr std::array<SSaveData::Strings SSaveData::*, kAvatarPartCount> kSSaveDataAvatarParts = {
#define PW_SSAVE_CODES(P) &SSaveData::s##P,
    PW_AVATAR_PARTS(PW_SSAVE_CODES)
#undef PW_SSAVE_CODES
};
inline constexpr std::array<SSaveData::Ints SSaveData::*, kAvatarColorCount> kSSaveDataAvatarColors = {
#define PW_SSAVE_COLORS(C) &SSaveData::iColor##C##Index,
    PW_AVATAR_COLORS(PW_SSAVE_COLORS)
#undef PW_SSAVE_COLORS
};
inline constexpr std::array<SSaveData::Bools SSaveData::*, kAvatarPartCount> kSSaveDataAvatarMirrors = {
#define PW_SSAVE_MIRRORS(P) &SSaveData::bM##P,
    PW_AVATAR_PARTS(PW_SSAVE_MIRRORS)
#undef PW_SSAVE_MIRRORS
};
inline constexpr std::array<SSaveData::Ints SSaveData::*, kAvatarLayerSwitchCount> kSSaveDataAvatarLayers = {
#define PW_SSAVE_LAYERS(P) &SSaveData::iLayer##P,
    PW_AVATAR_LAYERS(PW_SSAVE_LAYERS)
#undef PW_SSAVE_LAYERS
};

/// The count and the per-object columns of one kind of placed object, in the order the kinds are
/// stored: things, pets, speech bubbles, text stickers.
struct SSaveDataObjectColumns {
    int32_t SSaveData::*count;
    SSaveData::Strings SSaveData::*names;
    SSaveData::Ints SSaveData::*xs;
    SSaveData::Ints SSaveData::*ys;
    SSaveData::Bools SSaveData::*mirrors;
};
inline constexpr std::array<SSaveDataObjectColumns, 4> kSSaveDataObjectColumns = {{
    {&SSaveData::iCountEtc, &SSaveData::sEtc, &SSaveData::iEtcX, &SSaveData::iEtcY, &SSaveData::bMEtc},
    {&SSaveData::iCountPet, &SSaveData::sPet, &SSaveData::iPetX, &SSaveData::iPetY, &SSaveData::bMPet},
    {&SSaveData::iCountSpeechBubble, &SSaveData::sSpeechBubble, &SSaveData::iSpeechBubbleX, &SSaveData::iSpeechBubbleY,
     &SSaveData::bMSpeechBubble},
    {&SSaveData::iCountFont, &SSaveData::sFont, &SSaveData::iFontX, &SSaveData::iFontY, &SSaveData::bMFont},
}};

/// The message in a buffer grown as the stored form requires (zeros after MessageEnd).
GrowingBuffer SerializeSSaveData(const SSaveData& data);
/// Reads a message whose root is an SSaveData. Besides the members' types it checks that every
/// count lies between 0 and the length of each array of its kind, and within the editor's limits
/// (5 avatars, 150 objects of a kind), so a loader may index by it; every array of the result has
/// its full length (5 or 150), so a saver may write up to the limits.
pw::Result<SSaveData> DeserializeSSaveData(std::span<const uint8_t> bytes);

/// The slot text: Base64 of the whole serialisation buffer.
std::string SSaveDataToBase64(const SSaveData& data);
pw::Result<SSaveData> SSaveDataFromBase64(std::string_view text);
