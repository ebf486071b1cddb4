// SPDX-License-Identifier: MIT
#include "app/prefs_command.h"

#include "app/data_dir_option.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/data_dir_lock.h"
#include "platform/prefs/pref_store.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

// Carries out one `prefs` command in a single pass: the arguments are sorted into options and
// plain words, the words are checked against the command, and only then is the disk touched.
// `list` and `get` open the store read-only and print from it. `set` and `delete` first take the
// data folder's lock, then change the store and flush it. The helpers turn stored values into text
// and typed words into values. Wrong usage therefore ends the run before any lock or store is
// opened.
constexpr const char* kUsage =
    "usage: pomwick prefs list | get KEY | set KEY int|float|string VALUE | delete KEY [--data-dir DIR]\n"
    "       (put -- before a key or string value that starts with -)\n";
// Longer values (saved scenes, thumbnails) are cut in `list`; `get` prints them whole.
constexpr std::size_t kListValueBytes = 64;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

int usage(std::ostream& err, std::string_view problem) {
    err << "pomwick prefs: " << problem << "\n" << kUsage;
    return kUsageError;
}

// Tries int, then float; what remains must be a string, since std::get would throw for any other
// alternative.
std::string formatValue(const pw::PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        // Shortest text that reads back as the same float.
        char buf[32];
        // to_chars writes no terminator, so the string is built from the range up to `res.ptr`.
        auto res = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, res.ptr);
    }
    return std::get<std::string>(v);
}

// One line per key: cut on a UTF-8 character boundary, and escape what would break the columns.
std::string listText(const std::string& s, std::size_t limit) {
    std::size_t n = s.size();
    if (n > limit) {
        // `s[n]` is the first byte left out. If it continues a character, the cut moves back to
        // that character's lead byte: with limit 64 and a three-byte character at 63 to 65, n
        // becomes 63 and the character is dropped whole.
        n = limit;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    }
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, because where char is signed the bytes of non-ASCII text would be negative,
        // fall below 0x20 and be escaped.
        auto c = static_cast<unsigned char>(s[i]);
        // Escaping the backslash itself keeps a typed `\n` (shown as `\\n`) distinct from a real
        // line break.
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else out += char(c);
    }
    // The count is the full stored size in bytes, before cutting and escaping.
    if (n < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

// The whole text must be the number: `12abc`, `+5`, a leading space, an empty text or a value out
// of T's range all give nullopt.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// Gives nullopt for an unknown type as well as for bad text, so the caller checks the type first
// to report the right problem.
std::optional<pw::PrefValue> parseValue(std::string_view type, const std::string& text) {
    std::optional<pw::PrefValue> out;
    if (type == "int") {
        if (auto v = parseNumber<int>(text)) out.emplace(std::in_place_type<int>, *v);
    } else if (type == "float") {
        // Finite only: the game's volumes and the like never hold nan or inf.
        if (auto v = parseNumber<float>(text); v && std::isfinite(*v)) out.emplace(std::in_place_type<float>, *v);
    } else if (type == "string") {
        out.emplace(std::in_place_type<std::string>, text);
    }
    return out;
}

} // namespace

int runPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path dataDir = pw::defaultDataDir();
    std::vector<std::string> words;
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!options && a.starts_with("--data-dir")) {
            return usage(err, "options go before --");
        } else if (!options || !a.starts_with("-") || a == "-") {
            // A lone `-` counts as a word, and so does a second `--`, since options are already
            // off by then.
            words.push_back(a);
        } else if (a == "--") {
            options = false; // what follows may start with "-": a negative number, an odd key
        } else if (DataDirOption d = ReadDataDirOption(args, i, dataDir); d != DataDirOption::NotThis) {
            if (d == DataDirOption::Missing) return usage(err, "--data-dir needs a folder");
        } else if (a == "--help" || a == "-h") {
            out << kUsage;
            return kOk;
        } else if (parseNumber<double>(a)) {
            // Reading as double also lets `-inf` through as a word; parseValue then refuses it as
            // a float.
            words.push_back(a); // a negative number, e.g. `set Volume float -1`
        } else {
            return usage(err, "unknown option " + a);
        }
    }
    if (words.empty()) return usage(err, "missing command");

    const std::string& cmd = words[0];
    // Counts include the command word, so `set KEY TYPE VALUE` is 4; 0 marks an unknown command.
    // The size check that follows is what makes the later `words[1]` to `words[3]` accesses valid.
    const std::size_t wanted = cmd == "list" ? 1 : cmd == "get" || cmd == "delete" ? 2 : cmd == "set" ? 4 : 0;
    if (wanted == 0) return usage(err, "unknown command " + cmd);
    if (words.size() != wanted) return usage(err, "wrong number of arguments for " + cmd);

    if (cmd != "list" && words[1].empty()) return usage(err, "a key cannot be empty");
    std::optional<pw::PrefValue> newValue;
    if (cmd == "set") {
        if (words[2] != "int" && words[2] != "float" && words[2] != "string")
            return usage(err, "unknown type " + words[2] + " (int, float or string)");
        newValue = parseValue(words[2], words[3]);
        if (!newValue) return usage(err, "not a valid " + words[2] + " value: " + words[3]);
    }

    const std::filesystem::path file = dataDir / pw::kPrefsFileName;
    const bool readOnly = cmd == "list" || cmd == "get";
    // Looking never creates a data folder: a missing store is an empty one.
    std::error_code ec;
    // With `ec` passed, a failed lookup does not throw but returns false, and so counts as a
    // missing store.
    if (readOnly && !std::filesystem::exists(file, ec)) {
        if (cmd == "get") {
            err << "pomwick prefs: no key " << words[1] << " (no store at " << file.string() << ")\n";
            return kFailed;
        }
        return kOk;
    }

    // Changes wait until no game plays on the folder: it would show a slot as it was while the
    // file holds another, and save over it. Looking needs no lock, and never writes the file.
    std::optional<pw::DataDirLock> lock;
    // The optional is declared outside this block so that the lock object lasts until the function
    // returns, past the flush.
    if (!readOnly) {
        lock.emplace(pw::DataDirLock::acquire(dataDir));
        if (lock->state() == pw::DataDirLock::State::Taken) {
            err << "pomwick prefs: the game is open on " << dataDir.string();
            if (lock->holder()) err << " (process " << lock->holder() << ")";
            err << "; close it first, then change its saved data\n";
            return kFailed;
        }
    }
    pw::PrefStoreOptions storeOptions;
    storeOptions.readOnly = readOnly;
    auto store = pw::PrefStore::open(file, storeOptions);
    if (!store) {
        err << "pomwick prefs: " << store.error() << "\n";
        return kFailed;
    }

    if (cmd == "list") {
        for (const std::string& key : store->keys()) {
            auto v = store->get(key);
            if (!v) continue;
            // The key's own size as limit means keys are escaped but never cut.
            out << listText(key, key.size()) << '\t' << pw::prefTypeName(pw::prefTypeOf(*v)) << '\t'
                << listText(formatValue(*v), kListValueBytes) << '\n';
        }
        return kOk;
    }
    if (cmd == "get") {
        auto v = store->get(words[1]);
        if (!v) {
            err << "pomwick prefs: no key " << words[1] << "\n";
            return kFailed;
        }
        out << formatValue(*v) << '\n';
        return kOk;
    }

    // `newValue` is certain to be filled here, as `set` returned earlier on a bad value.
    if (cmd == "set") store->set(words[1], std::move(*newValue));
    else store->remove(words[1]);
    // The exit code waits for the flush: a change that could not be written returns 1.
    if (pw::Status s = store->flush(); !s) {
        err << "pomwick prefs: " << s.error() << "\n";
        return kFailed;
    }
    return kOk;
}
