// SPDX-License-Identifier: MIT
#include "storage/storage_script.h"

#include <string>
#include <vector>

#include "platform/prefs/pref_store.h"
#include "platform/script/script_extensions.h"
#include "platform/script/script_runner.h"

namespace {

// Adds a script command that removes one key from the store and flushes at once. Its result is an
// empty string on success, otherwise the usage message or the store's error text.
std::string Flushed(pw::PrefStore& store) {
    pw::Status s = store.flush();
    return s ? "" : s.error();
}

std::string DeletePref(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    if (a.size() != 2) return "delete-pref needs a key";
    run.engine().prefs().remove(a[1]);
    return Flushed(run.engine().prefs());
}

} // namespace

void RegisterStorageScriptCommands(pw::ScriptExtensions& x) {
    x.addCommand("delete-pref", DeletePref);
}
