// SPDX-License-Identifier: MIT
#pragma once
// The backup file a parent keeps: stored keys with their typed values in one versioned container
// with a checksum, so a damaged, cut or foreign file is refused whole before anything is read
// from it. Pure code over bytes (the fuzz target reads it alone).
//
//   "PWBACKUP"            8 bytes
//   version               u16 little-endian (kBackupVersion)
//   reserved              u16, 0
//   entries               u32
//   payload length        u64
//   payload               entries one after another:
//                           type u8 (0 int, 1 float, 2 string), key length u16, key bytes,
//                           int: i32; float: u32 bits; string: length u32, bytes
//   checksum              u32, CRC-32 (IEEE) of every byte before it

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/prefs/pref_value.h"

inline constexpr std::uint16_t kBackupVersion = 1;
/// What the gallery calls a backup file.
inline constexpr const char* kBackupExtension = ".pwbackup";
/// More entries than a full store holds (2997 avatars, 2997 scenes with title and thumbnail).
inline constexpr std::uint32_t kBackupMostEntries = 4 * 2997 + 256;
/// Keys are short names of printable ASCII ("SceneImage2996").
inline constexpr std::size_t kBackupLongestKey = 64;
/// Longest value text: the store's own limit for a scene text.
inline constexpr std::size_t kBackupLongestText = 4u << 20;
/// Largest file read at all (a full store of pictures stays well below).
inline constexpr std::size_t kBackupLargestFile = 1u << 30;

struct BackupEntry {
    std::string key;
    pw::PrefValue value;
    bool operator==(const BackupEntry&) const = default;
};

/// CRC-32 as zip and PNG compute it.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

/// The file's bytes. Entries must obey the limits above (the caller's own keys do).
std::vector<std::uint8_t> WriteBackupFile(std::span<const BackupEntry> entries);

/// Reads a whole file; fails, naming the fault, on anything but a complete file of this version
/// whose checksum matches, with keys of the allowed form, finite floats and no key twice.
pw::Result<std::vector<BackupEntry>> ReadBackupFile(std::span<const std::uint8_t> bytes);
