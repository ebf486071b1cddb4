// SPDX-License-Identifier: MIT
#pragma once
// The data folder in a browser tab. The page keeps the folder in memory (Emscripten's file system)
// and in the browser's IndexedDB, in the layout Emscripten's IDBFS uses, loaded into memory before
// the game starts (browser_storage.js). A write counts as stored only once IndexedDB has it, so
// SQLite's files in the folder are made durable where SQLite asks for durability: every sync of
// a file (each committed flush with synchronous=FULL, each checkpoint) hands the whole file to a
// worker that writes it to IndexedDB, and returns only when that transaction has completed; a
// delete is passed on the same way. A failed or timed-out hand-over fails the sync, so the flush
// fails and nothing is shown as saved.
//
// The store code is unchanged: this wraps SQLite's default file system (VFS) and becomes the
// default while it lives.

#include <filesystem>
#include <memory>

#include "platform/base/result.h"

namespace pw {

class BrowserStorage {
public:
    /// Installs the wrapping file system for SQLite files below `folder` (the data folder the
    /// page mounted); before any store is opened.
    static Result<std::unique_ptr<BrowserStorage>> install(const std::filesystem::path& folder);
    /// Puts SQLite's own file system back; no connection may be open.
    ~BrowserStorage();
    BrowserStorage(const BrowserStorage&) = delete;
    BrowserStorage& operator=(const BrowserStorage&) = delete;

    /// Whether the page loaded the folder from IndexedDB; when it could not, nothing can be
    /// stored (every sync fails) and the game says that nothing will be kept.
    static bool available();
    /// The page is going away or out of sight: every file of the folder changed since it was last
    /// handed over goes to IndexedDB as well (not waited for).
    static void persistFolder();

    struct Vfs;

private:
    explicit BrowserStorage(std::unique_ptr<Vfs> vfs);
    std::unique_ptr<Vfs> m_vfs;
};

} // namespace pw
