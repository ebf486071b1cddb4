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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

struct PrefStoreOptions {
    /// How long a flush waits for another process (e.g. `pomwick prefs set`) to release the file.
    int busyTimeoutMs = 2000;
    /// Values up to this many bytes stay in memory once read; larger ones (saved scenes, thumbnails)
    /// are read from the file each time, so a full store never sits in memory.
    std::size_t cacheValueLimit = 1024;
};

class PrefStore {
public:
    /// Opens the store in `file`, creating the folder and the file when absent. A file that is not a
    /// preference store, is damaged in its header or cannot be opened is an error and is left as it is.
    static Result<PrefStore> open(const std::filesystem::path& file, PrefStoreOptions options = {});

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

    /// Every key, stored or pending, in byte order.
    std::vector<std::string> keys();

    const std::filesystem::path& file() const { return m_file; }

private:
    /// What is known about a stored key; `value` is empty when it was too large to keep.
    struct Known {
        PrefType type;
        std::optional<PrefValue> value;
    };

    struct Sql; // the connection and its prepared statements, kept out of this header

    PrefStore();
    Status init();
    /// The value when present and (if `want` is given) of that type.
    std::optional<PrefValue> read(std::string_view key, std::optional<PrefType> want);
    std::optional<PrefValue> readStored(std::string_view key, std::optional<PrefType> want);
    void remember(std::string_view key, const PrefValue* value);
    void beginReading();
    void endReading();

    std::filesystem::path m_file;
    PrefStoreOptions m_options;
    std::unique_ptr<Sql> m_sql;
    bool m_reading = false; // a read transaction is open
    // nullopt marks a pending remove.
    std::map<std::string, std::optional<PrefValue>, std::less<>> m_pending;
    // What the file holds, as far as it was read; nullopt marks a key known to be absent.
    std::map<std::string, std::optional<Known>, std::less<>> m_known;
};

} // namespace pw
