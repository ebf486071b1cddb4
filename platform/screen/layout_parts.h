// SPDX-License-Identifier: MIT
#pragma once
// One descriptor per layout component (a node's "picture", "label", "button", ... and the node's
// own keys): each key and the kind of its value, how the part is read onto a node, which values
// name resources to load before the screen is built, which name child nodes found at bind time,
// and how its handler is hooked up. The layout builder, the screen loader's dependency reading
// and the layout checker all read this one table, so a new key is one entry here.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"
#include "platform/node/node.h"
#include "platform/screen/binder.h"

namespace pw {

class AudioSystem;
class Resources;

/// What a value must be. The resource kinds are texts that also tell the loader what to load.
enum class ValueKind {
    Any, Text, Bool, Number, List, Object,
    Handler,     // a handler name, "OnClickPlay" or "MenuController.OnClickPlay"
    Color,       // "#RRGGBB" or "#RRGGBBAA"
    Ease,        // an easing name (platform/time/ease.h)
    Picture,     // a picture or atlas sprite: loaded with the screen
    Animation,   // a frame animation: loaded with the screen
    Template,    // a template under Prefab/: its own dependencies are loaded too
    Sound,       // a sound clip (the audio system opens it)
    Child,       // the name of a child node, found when the tree is bound
};

struct LayoutKey {
    std::string_view name;
    ValueKind kind;
    std::vector<std::string_view> oneOf = {};   // the texts allowed, when a closed set
};

/// What a part's reader may use while it adds the part to a node.
struct PartReading {
    Resources& resources;
    AudioSystem* audio;   // null: sounds are not opened
    const std::function<Node*(std::string_view prefab, Node& parent)>& instantiate;   // list cells
    std::vector<std::string>& errors;
    bool hidden = false;   // the node starts hidden: its own pictures wait for their first drawing
};

/// The call a binding resolves to, or empty when there is none (the fault is recorded).
using HandlerCall = std::function<void(const HandlerArgs&)>;
using FindHandler = std::function<HandlerCall(Node& at, Binding& binding)>;
/// The child of the part's node that the entry's `key` names, or empty (the fault is recorded).
using FindChild = std::function<NodeRef(const char* key)>;

struct LayoutPart {
    std::string_view key;
    bool list = false;   // a list of entries ("audio", "showAnimation"); else one object
    std::vector<LayoutKey> keys;
    /// Adds the part to the node from one entry (called once per entry of a list part).
    void (*read)(Node& node, const Json& entry, PartReading& reading) = nullptr;
    /// Resolves the entry's Child values once the whole tree is built; null when it has none.
    void (*resolve)(Node& node, const FindChild& child) = nullptr;
    /// Hooks the part's bindings up to controller handlers; null when it calls none.
    void (*hookUp)(Node& node, const FindHandler& find) = nullptr;
};

/// The components, in the order the builder reads them.
std::span<const LayoutPart> layoutParts();
const LayoutPart* findLayoutPart(std::string_view key);
/// The keys of a node itself; its components' keys are in layoutParts().
std::span<const LayoutKey> layoutNodeKeys();
/// The keys of a {"type", "values"} controller entry.
std::span<const LayoutKey> layoutControllerKeys();

/// What loading a layout needs, in the order first met. Controller values that are texts
/// starting "Atlas/" name atlases (as BIND_ATLAS reads them); the rest come from value kinds.
struct LayoutDependencies {
    std::vector<std::string> pictures, atlases, animations;
    std::vector<std::string> hiddenPictures;   // of nodes built hidden: decoded when first drawn
};
/// Gathers a node's dependencies, its children's, and those of the templates it and its list
/// cells are made from (`templates` finds one by name; null when there is none).
void gatherLayoutDependencies(const Json& node, const std::function<const Json*(std::string_view)>& templates,
                              LayoutDependencies& out);

/// [x, y, z] and [x, y]: the numbers given replace those of `def`.
Vec3 layoutVec3(const Json& j, Vec3 def);
Vec2 layoutVec2(const Json& j, Vec2 def);

/// "#RRGGBB" or "#RRGGBBAA"; false when the text is not such a colour.
bool parseHtmlColor(std::string_view text, Color& out);

} // namespace pw
