// SPDX-License-Identifier: MIT
#include "platform/screen/layout_check.h"

#include "platform/screen/layout_params.h"
#include "platform/screen/layout_parts.h"
#include "platform/time/ease.h"

namespace pw {
namespace {

using K = ValueKind;
using Keys = std::span<const LayoutKey>;

// The default case is what lets object() call get<std::string>() on a value that passed, since
// that call throws on any other JSON type. A new kind that is not written as a text needs its own
// case here.
bool hasKind(const Json& v, ValueKind k) {
    switch (k) {
    case K::Any: return true;
    case K::Bool: return v.is_boolean();
    case K::Number: return v.is_number();
    case K::List: return v.is_array();
    case K::Object: return v.is_object();
    default: return v.is_string();   // texts, names and references
    }
}

const char* kindName(ValueKind k) {
    switch (k) {
    case K::Any: return "a value";
    case K::Bool: return "true or false";
    case K::Number: return "a number";
    case K::List: return "a list";
    case K::Object: return "an object";
    default: return "a text";
    }
}

std::string oneOf(const std::vector<std::string_view>& values) {
    std::string s;
    for (auto v : values) s += (s.empty() ? "" : ", ") + std::string(v);
    return s;
}

// Walks the node tree and gathers faults instead of stopping at the first, so one run reports a
// whole document. node() hands its keys to object(), which hands part keys to part(), which calls
// object() again with that part's own keys.
class Checker {
public:
    std::vector<std::string> faults;

    // `where` is the node's path and `prefix` the part's key with a dot; both only shape the
    // message. withParts is true just for a node's own keys, so a part key inside another part is
    // an unknown key.
    void object(const Json& j, Keys keys, const std::string& where, const std::string& prefix, bool withParts = false) {
        for (auto& [key, value] : j.items()) {
            std::string at = where + ": " + prefix + key;
            if (const LayoutPart* p = withParts ? findLayoutPart(key) : nullptr) {
                part(*p, value, where, at);
                continue;
            }
            const LayoutKey* k = nullptr;
            for (const LayoutKey& c : keys)
                if (c.name == key) k = &c;
            if (!k) { faults.push_back(at + ": unknown key"); continue; }
            // This has to come before the kind check: "$slot" under a number key is still a text
            // here and would be reported as "is not a number".
            if (isTemplateParam(value)) continue;   // the instance gives it (checked when built)
            if (!hasKind(value, k->kind)) { faults.push_back(at + ": is not " + std::string(kindName(k->kind))); continue; }
            // An empty oneOf list means that every text is allowed. In the tables only Text keys
            // carry such a list, which keeps get<std::string>() from throwing.
            if (k->oneOf.size() && !isOneOf(value.get<std::string>(), k->oneOf))
                faults.push_back(at + ": \"" + value.get<std::string>() + "\" is not one of " + oneOf(k->oneOf));
            Ease e;
            if (k->kind == K::Ease && !easeFromName(value.get<std::string>(), e))
                faults.push_back(at + ": no easing named \"" + value.get<std::string>() + "\"");
            Color c;
            if (k->kind == K::Color && !parseHtmlColor(value.get<std::string>(), c))
                faults.push_back(at + ": \"" + value.get<std::string>() + "\" is not a colour #RRGGBB or #RRGGBBAA");
        }
    }

    // A list part needs a list even for a single entry: "audio": {...} is a fault, while an empty
    // list passes. Entries share one prefix, so a message names the key but not the entry's index.
    void part(const LayoutPart& p, const Json& value, const std::string& where, const std::string& at) {
        const std::string prefix = std::string(p.key) + ".";
        if (!p.list) {
            if (!value.is_object()) faults.push_back(at + ": is not an object");
            else object(value, p.keys, where, prefix);
            return;
        }
        if (!value.is_array()) { faults.push_back(at + ": is not a list"); return; }
        for (auto& e : value) {
            if (!e.is_object()) faults.push_back(at + ": an entry is not an object");
            else object(e, p.keys, where, prefix);
        }
    }

    void node(const Json& j, const std::string& parent) {
        // The name is worked out before the object test so that a bad child still gets a path,
        // such as "Root/?: a node is an object".
        std::string name = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?";
        std::string where = parent.empty() ? name : parent + "/" + name;
        if (!j.is_object()) { faults.push_back(where + ": a node is an object"); return; }
        object(j, layoutNodeKeys(), where, "", true);
        // A "controllers" value that is not a list was already reported by object() through its
        // List kind, so it is just skipped here. The same holds for "children" below.
        if (auto c = j.find("controllers"); c != j.end() && c->is_array()) {
            for (auto& entry : *c) {
                if (entry.is_string()) continue;
                if (!entry.is_object() || !entry.contains("type")) { faults.push_back(where + ": controllers: an entry is a type name or {\"type\", \"values\"}"); continue; }
                object(entry, layoutControllerKeys(), where, "controllers.");
            }
        }
        if (auto c = j.find("children"); c != j.end() && c->is_array())
            for (auto& child : *c) node(child, where);
    }

private:
    static bool isOneOf(const std::string& v, const std::vector<std::string_view>& values) {
        for (auto a : values)
            if (a == v) return true;
        return false;
    }
};

} // namespace

std::vector<std::string> checkLayout(const Json& document) {
    Checker c;
    if (!document.is_object()) return {"a layout is an object"};
    // The "root" key decides which form the document has. With it, the other top-level keys are
    // checked here under the path "file"; without it, the whole object is checked as a node.
    if (document.contains("root")) {
        for (auto& [key, value] : document.items()) {
            if (key == "root") continue;
            if (key == "shownOnce") {
                if (!value.is_boolean()) c.faults.push_back("file: shownOnce: is not true or false");
                continue;
            }
            c.faults.push_back("file: " + key + ": unknown key (a layout is {\"root\": NODE, \"shownOnce\": BOOL})");
        }
        c.node(document["root"], "");
    } else {
        c.node(document, "");
    }
    return c.faults;
}

} // namespace pw
