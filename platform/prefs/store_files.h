// SPDX-License-Identifier: MIT
#pragma once
// The small files the store keeps beside itself, and writing them so that a killed process or
// a cut power leaves either the whole new file or the old one. Internal to platform/prefs.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/result.h"

namespace pw::store_files {

/// "The store must be rebuilt at the next start": damage found while the game ran. Holds why.
inline std::filesystem::path salvageDue(const std::filesystem::path& store) { return store.string() + ".salvage"; }
/// A rebuild under way: holds the name of the damaged copy it reads from.
inline std::filesystem::path recovering(const std::filesystem::path& store) { return store.string() + ".recovering"; }
/// The fresh store while it is being filled; only a complete one takes the store's name.
inline std::filesystem::path rebuilt(const std::filesystem::path& store) { return store.string() + ".rebuilt"; }
/// What the player is still to be told about the last rebuild; removed once she has seen it.
inline std::filesystem::path notice(const std::filesystem::path& store) { return store.string() + ".notice"; }

/// Writes `text` to a new temporary beside `file` (created exclusively, never through a link),
/// syncs it, renames it over `file` and syncs the folder.
Status writeDurably(const std::filesystem::path& file, const std::string& text);
/// The text of a small regular file (not followed through a link), or nothing when absent,
/// not a regular file or larger than `limit` bytes.
std::optional<std::string> readSmall(const std::filesystem::path& file, std::size_t limit = 4096);
/// Removes the file (absent is fine) and syncs the folder.
Status removeDurably(const std::filesystem::path& file);
/// Renames and syncs the folder, so the new name survives a cut power.
Status renameDurably(const std::filesystem::path& from, const std::filesystem::path& to);
/// fsync of one file, by name.
Status syncFile(const std::filesystem::path& file);
Status syncFolder(const std::filesystem::path& folder);

} // namespace pw::store_files
