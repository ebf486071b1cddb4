#include "platform/screen/layout_check.h"

#include <initializer_list>
#include <map>

#include "platform/time/ease.h"

namespace pw {
namespace {

enum class Kind { Any, String, Bool, Number, Array, Object, Handler };

struct Key {
    std::string_view name;
    Kind kind;
    std::initializer_list<std::string_view> values = {};   // the strings allowed, when a closed set
};

using Schema = std::initializer_list<Key>;

// What each part of a node may say (docs/engine.md shows each in use).
const Schema kPicture = {{"sprite", Kind::String}, {"tint", Kind::String}, {"alpha", Kind::Number},
                         {"mode", Kind::String, {"simple", "tiled", "filled"}}, {"fill", Kind::Number},
                         {"order", Kind::Number}, {"raycast", Kind::Bool}, {"preserveAspect", Kind::Bool}};
const Schema kLabel = {{"text", Kind::String}, {"size", Kind::Number}, {"color", Kind::String},
                       {"align", Kind::String, {"left", "center", "right"}},
                       {"valign", Kind::String, {"top", "middle", "bottom"}}, {"wrap", Kind::Bool},
                       {"bold", Kind::Bool}, {"order", Kind::Number}};
const Schema kButton = {{"onClick", Kind::Handler}, {"arg", Kind::Number}, {"interactable", Kind::Bool}};
const Schema kSlider = {{"value", Kind::Number}, {"min", Kind::Number}, {"max", Kind::Number},
                        {"wholeNumbers", Kind::Bool}, {"fill", Kind::String}, {"handle", Kind::String},
                        {"onValueChanged", Kind::Handler}, {"arg", Kind::Number}, {"interactable", Kind::Bool}};
const Schema kDropdown = {{"options", Kind::Array}, {"value", Kind::Number}, {"caption", Kind::String},
                          {"onValueChanged", Kind::Handler}, {"arg", Kind::Number}, {"interactable", Kind::Bool},
                          {"list", Kind::String}, {"item", Kind::String}, {"itemSelected", Kind::String},
                          {"rowHeight", Kind::Number}};
const Schema kInput = {{"text", Kind::String}, {"maxLength", Kind::Number}, {"digitsOnly", Kind::Bool}, {"selectAllOnFocus", Kind::Bool},
                       {"textNode", Kind::String}, {"placeholder", Kind::String}, {"onEndEdit", Kind::Handler},
                       {"arg", Kind::Number}, {"interactable", Kind::Bool}};
const Schema kScroll = {{"content", Kind::String}, {"horizontal", Kind::Bool}, {"vertical", Kind::Bool},
                        {"inertia", Kind::Bool}};
const Schema kList = {{"cell", Kind::String}, {"spacing", Kind::Number}};
const Schema kAnimation = {{"clip", Kind::String}, {"playing", Kind::Bool}};
const Schema kCollider = {{"size", Kind::Array}, {"offset", Kind::Array}, {"trigger", Kind::Bool}};
const Schema kAudio = {{"clip", Kind::String}, {"loop", Kind::Bool}, {"volume", Kind::Number}, {"playOnAwake", Kind::Bool}};
const Schema kShowStep = {{"kind", Kind::String, {"scale", "alpha", "move"}}, {"from", Kind::Any}, {"to", Kind::Any},
                          {"duration", Kind::Number}, {"delay", Kind::Number}, {"ease", Kind::String},
                          {"clock", Kind::String, {"real", "game"}}};
const Schema kInvoke = {{"handler", Kind::Handler}, {"after", Kind::Number}, {"clock", Kind::String, {"real", "game"}}};
const Schema kController = {{"type", Kind::String}, {"values", Kind::Object}};

const std::map<std::string_view, const Schema*> kParts = {
    {"picture", &kPicture}, {"label", &kLabel}, {"button", &kButton}, {"slider", &kSlider},
    {"dropdown", &kDropdown}, {"input", &kInput}, {"scroll", &kScroll}, {"list", &kList},
    {"animation", &kAnimation}, {"collider", &kCollider}, {"invoke", &kInvoke}};

const Schema kNode = {{"name", Kind::String}, {"tag", Kind::String}, {"active", Kind::Bool}, {"position", Kind::Array},
                      {"scale", Kind::Array}, {"size", Kind::Array}, {"prefab", Kind::String},
                      {"sortingGroup", Kind::Bool}, {"clip", Kind::Bool}, {"controllers", Kind::Array},
                      {"children", Kind::Array}, {"audio", Kind::Array}, {"showAnimation", Kind::Array}};

bool hasKind(const Json& v, Kind k) {
    switch (k) {
    case Kind::Any: return true;
    case Kind::String: case Kind::Handler: return v.is_string();
    case Kind::Bool: return v.is_boolean();
    case Kind::Number: return v.is_number();
    case Kind::Array: return v.is_array();
    case Kind::Object: return v.is_object();
    }
    return false;
}

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Any: return "a value";
    case Kind::String: case Kind::Handler: return "a text";
    case Kind::Bool: return "true or false";
    case Kind::Number: return "a number";
    case Kind::Array: return "a list";
    case Kind::Object: return "an object";
    }
    return "";
}

std::string oneOf(std::initializer_list<std::string_view> values) {
    std::string s;
    for (auto v : values) s += (s.empty() ? "" : ", ") + std::string(v);
    return s;
}

class Checker {
public:
    std::vector<std::string> faults;

    void object(const Json& j, const Schema& schema, const std::string& where, const std::string& prefix,
                const std::map<std::string_view, const Schema*>* parts = nullptr) {
        for (auto& [key, value] : j.items()) {
            std::string at = where + ": " + prefix + key;
            if (parts) {
                if (auto p = parts->find(key); p != parts->end()) {
                    if (!value.is_object()) faults.push_back(at + ": is not an object");
                    else object(value, *p->second, where, key + ".");
                    continue;
                }
            }
            const Key* k = nullptr;
            for (const Key& c : schema)
                if (c.name == key) k = &c;
            if (!k) { faults.push_back(at + ": unknown key"); continue; }
            if (!hasKind(value, k->kind)) { faults.push_back(at + ": is not " + std::string(kindName(k->kind))); continue; }
            if (k->values.size() && !isOneOf(value.get<std::string>(), k->values))
                faults.push_back(at + ": \"" + value.get<std::string>() + "\" is not one of " + oneOf(k->values));
            if (key == "ease") {
                Ease e;
                if (!easeFromName(value.get<std::string>(), e)) faults.push_back(at + ": no easing named \"" + value.get<std::string>() + "\"");
            }
        }
    }

    void node(const Json& j, const std::string& parent) {
        std::string name = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?";
        std::string where = parent.empty() ? name : parent + "/" + name;
        if (!j.is_object()) { faults.push_back(where + ": a node is an object"); return; }
        object(j, kNode, where, "", &kParts);
        listOf(j, "audio", kAudio, where);
        listOf(j, "showAnimation", kShowStep, where);
        if (auto c = j.find("controllers"); c != j.end() && c->is_array()) {
            for (auto& entry : *c) {
                if (entry.is_string()) continue;
                if (!entry.is_object() || !entry.contains("type")) { faults.push_back(where + ": controllers: an entry is a type name or {\"type\", \"values\"}"); continue; }
                object(entry, kController, where, "controllers.");
            }
        }
        if (auto c = j.find("children"); c != j.end() && c->is_array())
            for (auto& child : *c) node(child, where);
    }

private:
    static bool isOneOf(const std::string& v, std::initializer_list<std::string_view> values) {
        for (auto a : values)
            if (a == v) return true;
        return false;
    }
    void listOf(const Json& j, const char* key, const Schema& schema, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_array()) return;
        for (auto& e : *it) {
            if (!e.is_object()) { faults.push_back(where + ": " + key + ": an entry is not an object"); continue; }
            object(e, schema, where, std::string(key) + ".");
        }
    }
};

} // namespace

std::vector<std::string> checkLayout(const Json& document) {
    Checker c;
    if (!document.is_object()) return {"a layout is an object"};
    if (document.contains("root")) {
        for (auto& [key, value] : document.items())
            if (key != "root") c.faults.push_back("file: " + key + ": unknown key (a layout is {\"root\": NODE})");
        c.node(document["root"], "");
    } else {
        c.node(document, "");
    }
    return c.faults;
}

} // namespace pw
