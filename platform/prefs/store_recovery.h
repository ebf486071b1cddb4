// SPDX-License-Identifier: MIT
#pragma once
// Opening the store at start so that damage never stops the game: a damaged file is kept as it
// is beside the store under a new name, every row that can still be read is copied into a fresh
// store built beside it, which takes the store's name only once complete and on disk, and the
// game starts on that. A start that finds such a rebuild cut short (a note beside the store)
// does it again; the player is told about a rebuild until she has seen it (a second note).
// A store that opens for reading only gives her saved work to look at and refuses every write;
// one that cannot be opened at all keeps values for this run only. Either way every flush then
// fails, so nothing is ever shown as saved.

#include <filesystem>
#include <string>

#include "platform/prefs/pref_store.h"

namespace pw {

struct OpenedStore {
    PrefStore store;
    StoreStart start = StoreStart::Opened;
    std::filesystem::path damagedCopy;   // where the damaged file now lies (Recovered)
    std::size_t rowsCopied = 0, rowsLost = 0;
    std::size_t rowsDamaged = 0;         // copied as they read, though failing their checksum
    std::size_t keysMended = 0;          // rows whose garbled key was taken back from the index
    bool whole = false;                  // Recovered, and every row came back as it was written
    std::string reason;                  // what was wrong (Recovered, Unavailable)
};

/// Never fails: see StoreStart.
OpenedStore openStoreForGame(const std::filesystem::path& file, PrefStoreOptions options = {});

/// SQLite's quick_check of the file (b-tree structure, cell sizes, index entries against their
/// rows): "ok", or the first problem found. Opens its own read-only connection.
std::string quickCheck(const std::filesystem::path& file);
/// As quickCheck, and every index entry checked against its row (finds keys that a damaged index
/// would read as absent without an error), and every row against its checksum. Reads every
/// page of the file.
std::string integrityCheck(const std::filesystem::path& file);

} // namespace pw
