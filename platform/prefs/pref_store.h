// SPDX-License-Identifier: MIT
#pragma once
// The persistent key-value store behind every setting and every saved avatar and scene.
// Writes wait in memory until flush(), which commits all of them as one SQLite transaction, so a
// process killed at any moment leaves either the whole flush or none of it on disk.
// Reads between two flushes see one snapshot of the file; the store assumes it is the file's
// only writer while the game runs (`pomwick prefs` is for when it does not).
// Main thread only; not safe to share between threads.

#include "platform/base/result.h"
#include "platform/prefs/pref_value.h"

#include <filesystem>
#include <future>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pw {

struct PrefStoreOptions {
    /// How long a flush waits for another process (e.g. `pomwick prefs set`) to release the file.
    int busyTimeoutMs = 2000;
    /// Values up to this many bytes stay in memory once read; larger ones (saved scenes, thumbnails)
    /// are read from the file each time, so a full store never sits in memory.
    std::size_t cacheValueLimit = 1024;
    /// Never writes the file (nor creates it, nor its write-ahead log); every flush with pending
    /// writes fails. When the file cannot be read in the usual way (its folder cannot hold the
    /// log's index, another process holds it locked), its pages are read as they are on disk.
    bool readOnly = false;
};

/// How the game's store came to be at start (see store_recovery.h).
enum class StoreStart {
    Opened,      // the file was sound
    Recovered,   // the file was damaged: kept aside, readable rows copied into a fresh store
    ReadOnly,    // the file opened for reading only (a full disk, a read-only medium, a folder not
                 // the player's, a lock held elsewhere): what it holds is there, nothing new is kept
    Unavailable, // no store could be opened or created: values live in memory for this run only
};

class PrefStore {
public:
    /// Opens the store in `file`, creating the folder and the file when absent. A file that is not a
    /// preference store, is damaged in its header or cannot be opened is an error and is left as it is.
    static Result<PrefStore> open(const std::filesystem::path& file, PrefStoreOptions options = {});

    /// A store for this run only, for when no file can be had: reads and writes work in memory
    /// and every flush with pending writes fails with `reason`, so nothing is shown as saved.
    static PrefStore unavailable(std::string reason);
    /// Makes every later flush with pending writes fail with `reason` (a store opened read-only,
    /// or one filled in memory from a damaged file that could not be replaced).
    void refuseWrites(std::string reason) { m_unavailable = std::move(reason); }
    bool writable() const { return m_unavailable.empty(); }

    /// A moved-from store may only be destroyed or assigned to.
    PrefStore(PrefStore&&) noexcept;
    PrefStore& operator=(PrefStore&&) noexcept;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;
    /// Pending writes that were never flushed are dropped: the owner flushes on quit.
    ~PrefStore();

    /// The stored value, or `def` when the key is absent or holds another type.
    int getInt(std::string_view key, int def);
    float getFloat(std::string_view key, float def);
    std::string getString(std::string_view key, std::string_view def);
    /// The value with its type, or nothing when absent; pending writes included.
    std::optional<PrefValue> get(std::string_view key);
    bool has(std::string_view key);
    /// The length in bytes of a string value, read from the row's header only (a large saved scene
    /// is not loaded); nothing when the key is absent or holds another type. Pending writes included.
    std::optional<std::size_t> stringSize(std::string_view key);

    /// Replaces the key's value (and type) in memory; persisted by the next flush().
    void setInt(std::string_view key, int value) { set(key, PrefValue(value)); }
    void setFloat(std::string_view key, float value) { set(key, PrefValue(value)); }
    void setString(std::string_view key, std::string_view value) { set(key, PrefValue(std::string(value))); }
    void set(std::string_view key, PrefValue value);
    /// Deletes the key; persisted by the next flush(). Absent keys are fine.
    void remove(std::string_view key);

    /// Writes every pending set and remove in one transaction and waits until it is on disk.
    /// On failure nothing of it is stored and the writes stay pending for the next try.
    Status flush();
    bool hasPendingWrites() const { return !m_pending.empty(); }

    /// For a save the player is told about: sets every value and flushes at once. When that fails
    /// the keys are left as they were before the call (stored and pending alike), so a failed
    /// save changes nothing and can be retried; the error says why. Other pending writes that the
    /// flush carried stay pending either way.
    Status writeNow(std::initializer_list<std::pair<std::string_view, PrefValue>> values);
    /// Forgets a pending set or remove of `key`; what the file holds is untouched.
    void revert(std::string_view key);

    /// Every key, stored or pending, in byte order.
    std::vector<std::string> keys();

    const std::filesystem::path& file() const { return m_file; }

    /// How the store was opened at start, for the one notice the main menu gives.
    StoreStart howOpened() const { return m_start; }
    void setHowOpened(StoreStart start) { m_start = start; }
    /// Recovered with every row read back as it was written: nothing of hers was lost.
    bool recoveredWhole() const { return m_recoveredWhole; }
    void setRecoveredWhole(bool whole) { m_recoveredWhole = whole; }

    /// The player is still to be told about an earlier rebuild (see store_recovery.h); forgetting
    /// it removes that note, once she has seen it.
    void forgetStartNotice();

    /// Keys whose row failed its checksum when read in this run (the value is handed out as read).
    const std::vector<std::string>& damagedKeys() const { return m_damagedKeys; }
    /// True once damage was found while running: the next start rebuilds the store from the rows.
    bool salvageDue() const { return m_salvageDue; }

    /// A check of the file running on another thread (its result: "ok" or the first problem).
    /// When it reports a damaged index the next read or flush rebuilds the index from the rows
    /// (a key garbled in its row is taken back from the index when the row's checksum says so),
    /// so no key reads as absent because of it; other damage makes the next start rebuild.
    void watchCheck(std::future<std::string> check) { m_check = std::move(check); }
    /// Waits for the check and applies it; the result ("" when none was running).
    std::string finishCheck();

private:
    /// What is known about a stored key; `value` is empty when it was too large to keep.
    struct Known {
        PrefType type;
        std::optional<PrefValue> value;
        std::optional<std::size_t> size;   // a string's length in bytes, once known
    };

    struct Sql; // the connection and its prepared statements, kept out of this header

    PrefStore();
    Status init();
    /// The value when present and (if `want` is given) of that type.
    std::optional<PrefValue> read(std::string_view key, std::optional<PrefType> want);
    std::optional<PrefValue> readStored(std::string_view key, std::optional<PrefType> want);
    void remember(std::string_view key, const PrefValue* value);
    void beginReading();
    void applyCheck(bool wait);
    void endReading();
    Status migrate();
    /// Damage seen while running: logged, and the next start rebuilds the store.
    void noteDamage(const std::string& what);
    bool repairKeys();
    /// The value of `key` as a `want`, when its row holds another type only because its type
    /// code is damaged (the row's checksum says which); nothing otherwise.
    std::optional<PrefValue> valueWithDamagedType(std::string_view key, PrefType want);

    std::filesystem::path m_file;
    PrefStoreOptions m_options;
    std::unique_ptr<Sql> m_sql;
    std::string m_unavailable; // why nothing can be stored; empty for a store on a file
    StoreStart m_start = StoreStart::Opened;
    bool m_recoveredWhole = false;
    std::future<std::string> m_check;
    std::string m_checkResult;
    bool m_reading = false; // a read transaction is open
    bool m_hasSums = true;  // rows carry checksums (an older file opened read-only may not)
    bool m_salvageDue = false;
    std::vector<std::string> m_damagedKeys;
    // nullopt marks a pending remove.
    std::map<std::string, std::optional<PrefValue>, std::less<>> m_pending;
    // What the file holds, as far as it was read; nullopt marks a key known to be absent.
    std::map<std::string, std::optional<Known>, std::less<>> m_known;
};

} // namespace pw
