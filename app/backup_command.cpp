// SPDX-License-Identifier: MIT
#include "app/backup_command.h"

#include <filesystem>
#include <optional>
#include <span>

#include "app/data_dir_option.h"
#include "avatar/avatar_backup_slots.h"
#include "storage/backup_file.h"
#include "storage/backup_set.h"
#include "platform/base/safe_file.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/data_dir_lock.h"
#include "platform/prefs/pref_store.h"

namespace {

// Turns the words after "backup" into one export or import between a backup file and the saved
// data in a folder. The words are sorted out first, then the folder is locked, and only then is
// the store opened. Export goes from store to entries to bytes to file; import decodes the file
// into entries before it opens the store. Each failed step returns at once with a message on err,
// so a result line on out means the work was done.
constexpr const char* kUsage = "usage: pomwick backup export FILE | import FILE [--data-dir DIR]\n";

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

int usage(std::ostream& err, const std::string& problem) {
    err << "pomwick backup: " << problem << "\n" << kUsage;
    return kUsageError;
}

} // namespace

int runBackupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path dataDir = pw::defaultDataDir();
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Has to come before the "--" test, which would call --data-dir an unknown option. The
        // call moves i onto the folder: with export FILE --data-dir DIR, i goes from 2 to 3 and
        // the loop's ++i then ends it.
        if (DataDirOption d = ReadDataDirOption(args, i, dataDir); d != DataDirOption::NotThis) {
            if (d == DataDirOption::Missing) return usage(err, "--data-dir needs a folder");
        } else if (a == "--help" || a == "-h") {
            out << kUsage;
            return kOk;
        } else if (a.starts_with("--")) {
            return usage(err, "unknown option " + a);
        } else {
            words.push_back(a);
        }
    }
    if (words.size() != 2 || (words[0] != "export" && words[0] != "import"))
        return usage(err, words.empty() ? "missing command" : "expected export FILE or import FILE");
    const bool exporting = words[0] == "export";
    const std::filesystem::path path = words[1];

    // Like `prefs set`: a game open on the folder would show slots as they were and save over them.
    pw::DataDirLock lock = pw::DataDirLock::acquire(dataDir);
    if (lock.state() == pw::DataDirLock::State::Taken) {
        err << "pomwick backup: the game is open on " << dataDir.string() << "; close it first\n";
        return kFailed;
    }
    const std::filesystem::path file = dataDir / pw::kPrefsFileName;
    std::error_code ec;
    // Only export needs data to be there already. The error_code overload does not throw, so a
    // folder that cannot be looked at also ends here as "no saved data".
    if (exporting && !std::filesystem::exists(file, ec)) {
        err << "pomwick backup: no saved data at " << file.string() << "\n";
        return kFailed;
    }

    std::vector<BackupEntry> entries;
    if (!exporting) {
        // The file is read and checked whole before the store is opened at all.
        auto text = pw::readRegularFile(path, kBackupLargestFile);
        if (!text) {
            err << "pomwick backup: " << text.error() << "\n";
            return kFailed;
        }
        // A view into text, not a copy, so text has to live until ReadBackupFile returns.
        auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
        auto read = ReadBackupFile(bytes);
        if (!read) {
            err << "pomwick backup: " << path.string() << " refused: " << read.error() << "; nothing was changed\n";
            return kFailed;
        }
        entries = std::move(*read);
    }

    pw::PrefStoreOptions options;
    // Export opens the store read-only; import needs to write.
    options.readOnly = exporting;
    auto store = pw::PrefStore::open(file, options);
    if (!store) {
        err << "pomwick backup: " << store.error() << "\n";
        return kFailed;
    }

    if (exporting) {
        entries = CollectBackup(*store, AvatarBackupSlots());
        std::vector<std::uint8_t> bytes = WriteBackupFile(entries);
        if (pw::Status s = pw::replaceFile(path, bytes); !s) {
            err << "pomwick backup: " << s.error() << "\n";
            return kFailed;
        }
        out << "wrote " << path.string() << ": " << entries.size() << " entries\n";
        return kOk;
    }

    // The error line promises an unchanged store, so RestoreBackup must not fail after a partial
    // write. Entries that were unreadable or found no free slot are not failures: they are listed
    // below and the status stays 0.
    auto restored = RestoreBackup(*store, entries, AvatarBackupSlots());
    if (!restored) {
        err << "pomwick backup: " << restored.error() << "; nothing was changed\n";
        return kFailed;
    }
    out << "added " << restored->iAvatars << " avatars and " << restored->iScenes << " scenes";
    if (restored->bSettings) out << ", settings taken";
    out << "\n";
    for (const std::string& why : restored->unreadable) out << "not read: " << why << "\n";
    if (restored->iNoRoom > 0) out << restored->iNoRoom << " left out: no free slot\n";
    return kOk;
}
