#include "storage/storage_script.h"

#include <string>
#include <vector>

#include "platform/base/parse_number.h"
#include "platform/prefs/pref_store.h"
#include "platform/script/script_extensions.h"
#include "platform/script/script_runner.h"

namespace {

std::string Flushed(pw::PrefStore& store) {
    pw::Status s = store.flush();
    return s ? "" : s.error();
}

std::string SetPref(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    if (a.size() != 4) return "set-pref needs KEY int|float|string VALUE";
    pw::PrefStore& store = run.engine().prefs();
    if (a[2] == "string") {
        store.setString(a[1], a[3]);
    } else if (a[2] == "int") {
        auto v = pw::parseInt(a[3]);
        if (!v) return "not a whole number: " + a[3];
        store.setInt(a[1], *v);
    } else if (a[2] == "float") {
        auto v = pw::parseDouble(a[3]);
        if (!v) return "not a number: " + a[3];
        store.setFloat(a[1], float(*v));
    } else {
        return "set-pref takes int, float or string, not " + a[2];
    }
    return Flushed(store);
}

std::string DeletePref(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    if (a.size() != 2) return "delete-pref needs a key";
    run.engine().prefs().remove(a[1]);
    return Flushed(run.engine().prefs());
}

} // namespace

void RegisterStorageScriptCommands(pw::ScriptExtensions& x) {
    x.addCommand("set-pref", SetPref);
    x.addCommand("delete-pref", DeletePref);
}
