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

struct ASaveData {
    // Item code worn in each part, "none" when not worn; null in a new record.
    NullableString sHairBack, sHairAdd, sTail, sWing, sFace, sEye, sEyebrow, sMouth, sFaceAdorment, sSocks;
    NullableString sShoes, sPants, sShirt, sNecklace, sPose, sEarring, sBag, sHairFront, sGlass, sHat;

    int32_t iColorSkinIndex = 0;
    int32_t iColorHairIndex = 0;
    int32_t iColorEyeIndex = 0;

    // The part's item is worn mirrored; false when the part is not worn.
    bool bMHairBack = false, bMHairAdd = false, bMTail = false, bMWing = false, bMFace = false;
    bool bMEye = false, bMEyebrow = false, bMMouth = false, bMFaceAdorment = false, bMSocks = false;
    bool bMShoes = false, bMPants = false, bMShirt = false, bMNecklace = false, bMPose = false;
    bool bMEarring = false, bMBag = false, bMHairFront = false, bMGlass = false, bMHat = false;

    // Layer switch flags, 0 or 1.
    int32_t iLayerWing = 0;
    int32_t iLayerShoes = 0;
    int32_t iLayerShirt = 0;
    int32_t iLayerNecklace = 0;
    int32_t iLayerEarring = 0;
    int32_t iLayerGlass = 0;

    /// A new record with every member copied.
    ASaveData Clone() const { return *this; }

    bool operator==(const ASaveData&) const = default;
};

/// The record's class name in the stream.
inline constexpr std::string_view kASaveDataClassName = "ASaveData";

// The members in stored order, grouped by type (same order as the names in storage/record_layout.h),
// so code that copies avatars into the scene record's arrays can walk them together.
inline constexpr std::array<NullableString ASaveData::*, 20> kASaveDataParts = {
    &ASaveData::sHairBack, &ASaveData::sHairAdd, &ASaveData::sTail, &ASaveData::sWing, &ASaveData::sFace,
    &ASaveData::sEye, &ASaveData::sEyebrow, &ASaveData::sMouth, &ASaveData::sFaceAdorment, &ASaveData::sSocks,
    &ASaveData::sShoes, &ASaveData::sPants, &ASaveData::sShirt, &ASaveData::sNecklace, &ASaveData::sPose,
    &ASaveData::sEarring, &ASaveData::sBag, &ASaveData::sHairFront, &ASaveData::sGlass, &ASaveData::sHat,
};
inline constexpr std::array<int32_t ASaveData::*, 3> kASaveDataColors = {
    &ASaveData::iColorSkinIndex, &ASaveData::iColorHairIndex, &ASaveData::iColorEyeIndex,
};
inline constexpr std::array<bool ASaveData::*, 20> kASaveDataMirrors = {
    &ASaveData::bMHairBack, &ASaveData::bMHairAdd, &ASaveData::bMTail, &ASaveData::bMWing, &ASaveData::bMFace,
    &ASaveData::bMEye, &ASaveData::bMEyebrow, &ASaveData::bMMouth, &ASaveData::bMFaceAdorment, &ASaveData::bMSocks,
    &ASaveData::bMShoes, &ASaveData::bMPants, &ASaveData::bMShirt, &ASaveData::bMNecklace, &ASaveData::bMPose,
    &ASaveData::bMEarring, &ASaveData::bMBag, &ASaveData::bMHairFront, &ASaveData::bMGlass, &ASaveData::bMHat,
};
inline constexpr std::array<int32_t ASaveData::*, 6> kASaveDataLayers = {
    &ASaveData::iLayerWing, &ASaveData::iLayerShoes, &ASaveData::iLayerShirt,
    &ASaveData::iLayerNecklace, &ASaveData::iLayerEarring, &ASaveData::iLayerGlass,
};

/// The message in a buffer grown as the stored form requires (zeros after MessageEnd).
GrowingBuffer SerializeASaveData(const ASaveData& data);
/// Reads a message whose root is an ASaveData; bytes after MessageEnd are ignored.
pw::Result<ASaveData> DeserializeASaveData(std::span<const uint8_t> bytes);

/// The slot text: Base64 of the whole serialisation buffer.
std::string ASaveDataToBase64(const ASaveData& data);
/// Decodes a slot text; fails on text that is not Base64, not a message, or not an ASaveData.
pw::Result<ASaveData> ASaveDataFromBase64(std::string_view text);
