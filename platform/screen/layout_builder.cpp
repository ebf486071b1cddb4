// SPDX-License-Identifier: MIT
#include "platform/screen/layout_builder.h"

#include <typeinfo>

#include "platform/screen/layout_params.h"
#include "platform/screen/layout_parts.h"
#include "platform/screen/resources.h"

namespace pw {
namespace {

// Finds a node by name: in the subtree first, then in every scope in order.
Node* lookup(Node& subtree, const std::vector<Node*>& scopes, std::string_view name, Node* self) {
    // The asking node's own subtree comes before everything else, so two instances of one template
    // each find their own child of the same name.
    if (self)
        if (Node* n = self->find(name)) return n;
    if (Node* n = subtree.find(name)) return n;
    for (Node* s : scopes)
        if (s)
            if (Node* n = s->find(name)) return n;
    return nullptr;
}

// Answers the binder of one controller while bind() runs. Apart from the name used in errors it
// holds references only, to the builder's error list and to the entry's values among others, so it
// must not outlive that step.
class Context final : public BindContext {
public:
    Context(Node& subtree, const std::vector<Node*>& scopes, Node& self, const nlohmann::json& values, Resources& res,
            std::vector<std::string>& errors, const std::string& who)
        : m_subtree(subtree), m_scopes(scopes), m_self(self), m_values(values), m_res(res), m_errors(errors), m_who(who) {}

    Node* findNode(std::string_view name) override { return lookup(m_subtree, m_scopes, name, &m_self); }
    // Matches the exact type: a controller derived from the wanted one is not found. The subtree
    // goes before the scopes and the first match wins; visit() runs on over the remaining nodes,
    // which the check on `found` turns into no-ops. Nodes about to be destroyed are passed over,
    // since the member keeps a bare pointer.
    Behaviour* findController(const std::type_info& type) override {
        Behaviour* found = nullptr;
        auto search = [&](Node& root) {
            root.visit([&](Node& n) {
                if (found || n.pendingDestroy()) return;
                for (auto& b : n.behaviours())
                    if (typeid(*b) == type) { found = b.get(); return; }
            });
        };
        search(m_subtree);
        for (Node* s : m_scopes)
            if (!found && s) search(*s);
        return found;
    }
    std::shared_ptr<const Atlas> loadAtlas(std::string_view path) override { return m_res.atlas(path); }
    bool readValue(std::string_view name, int& out) override { return read(name, out); }
    bool readValue(std::string_view name, float& out) override { return read(name, out); }
    bool readValue(std::string_view name, bool& out) override { return read(name, out); }
    bool readValue(std::string_view name, std::string& out) override { return read(name, out); }
    const std::string* textValue(std::string_view name) override {
        const nlohmann::json* v = find(name);
        // Gives null for a value that is not a string, where get() would throw.
        return v ? v->get_ptr<const std::string*>() : nullptr;
    }
    void error(std::string message) override { m_errors.push_back(m_who + ": " + message); }

private:
    const nlohmann::json* find(std::string_view name) const {
        // A layout may give "values" as something other than an object; that counts as having
        // none.
        if (!m_values.is_object()) return nullptr;
        auto it = m_values.find(std::string(name));
        return it == m_values.end() ? nullptr : &*it;
    }
    template <typename V>
    bool read(std::string_view name, V& out) {
        const nlohmann::json* v = find(name);
        if (!v) return false;
        // A wrong kind, such as text for an int, throws here and becomes a reported error, and the
        // member keeps its default. Numbers convert silently, though: 2.7 read into an int gives
        // 2.
        try {
            out = v->get<V>();
            return true;
        } catch (const nlohmann::json::exception& e) {
            error("bad value for " + std::string(name) + ": " + e.what());
            return false;
        }
    }

    Node& m_subtree;
    const std::vector<Node*>& m_scopes;
    Node& m_self;
    const nlohmann::json& m_values;
    Resources& m_res;
    std::vector<std::string>& m_errors;
    std::string m_who;
};

} // namespace

LayoutBuilder::LayoutBuilder(Services& s, const ControllerRegistry& r, std::function<const nlohmann::json*(std::string_view)> p)
    : m_services(s), m_registry(r), m_prefabs(std::move(p)) {}

std::unique_ptr<Node> LayoutBuilder::build(const nlohmann::json& j) {
    auto n = std::make_unique<Node>();
    buildInto(*n, j);
    return n;
}

// Fills the node from its JSON and records in m_made what must wait for bind(). A template is
// built into the same node first and the instance's own keys are applied after it, so an instance
// that gives only a position keeps the template's size. Children of both are added, the template's
// first.
void LayoutBuilder::buildInto(Node& n, const nlohmann::json& j) {
    if (!j.is_object()) {
        m_errors.push_back("layout node is not an object");
        return;
    }
    auto active = j.find("active");
    // Counts the hidden nodes on the path down to this one, itself included, and takes its own
    // back on every return. A hidden node inside a hidden panel makes the depth 2; leaving it
    // gives 1 again, so its siblings still count as hidden. It is raised before the template is
    // read, so a hidden instance hides the template's parts too.
    struct HiddenScope {
        int* depth;
        ~HiddenScope() { if (depth) --*depth; }
    } hidden{active != j.end() && active->is_boolean() && !active->get<bool>() ? &++m_hiddenDepth : nullptr};
    if (auto p = j.find("prefab"); p != j.end() && p->is_string()) {
        const nlohmann::json* pre = m_prefabs(p->get<std::string>());
        auto params = j.find("params");
        if (!pre) {
            // Building goes on with the node's own keys; bind() reports the error.
            m_errors.push_back("no template " + p->get<std::string>());
        } else if (params != j.end() && params->is_object()) {
            std::vector<std::string> missing;
            nlohmann::json made = withParams(*pre, *params, missing);
            for (const std::string& m : missing) m_errors.push_back("template " + p->get<std::string>() + ": no value for $" + m);
            buildInto(n, made);
        } else {
            buildInto(n, *pre);
        }
    }
    if (auto it = j.find("name"); it != j.end() && it->is_string()) n.setName(it->get<std::string>());
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) n.setTag(it->get<std::string>());
    if (auto it = j.find("position"); it != j.end()) n.setLocalPosition(layoutVec3(*it, n.localPosition()));
    if (auto it = j.find("scale"); it != j.end()) n.setLocalScale(layoutVec3(*it, n.localScale()));
    if (auto it = j.find("size"); it != j.end()) n.setSize(layoutVec2(*it, n.size()));
    // Only true has an effect here and on the next line: false on an instance does not undo a
    // template's true.
    if (j.value("sortingGroup", false)) n.setSortingGroup(true);
    if (j.value("clip", false)) n.setClipsChildren(true);
    addParts(n, j);
    if (auto it = j.find("children"); it != j.end() && it->is_array()) {
        for (auto& c : *it) {
            auto child = std::make_unique<Node>();
            // The child is built whole before it joins its parent, so nothing in this step can
            // look upwards from it.
            buildInto(*child, c);
            n.addChild(std::move(child));
        }
    }
    // Hidden state last, so that the whole subtree is built before anything is announced.
    if (auto it = j.find("active"); it != j.end() && it->is_boolean()) n.setActive(it->get<bool>());
    if (auto it = j.find("controllers"); it != j.end() && it->is_array()) {
        for (auto& c : *it) {
            std::string type = c.is_string() ? c.get<std::string>() : c.value("type", std::string());
            // On a template instance, a controller the template already put on this node takes the
            // instance's values over its own instead of being added twice.
            if (j.contains("prefab") && overrideValues(n, type, c)) continue;
            const ControllerType* t = m_registry.find(type);
            if (!t) {
                m_errors.push_back("unknown controller type " + type + " on " + n.name());
                continue;
            }
            auto b = t->make();
            // Must be the registered name: bind() and resolveHandlers() look the type up again by
            // it.
            b->m_typeName = type;
            // Without this the accessors of Controller would dereference null. A behaviour that is
            // not a Controller has no services to set.
            if (auto* ctl = dynamic_cast<Controller*>(b.get())) ctl->m_services = &m_services;
            Behaviour* made = n.addBehaviour(std::move(b));
            // Binding waits, since members may name nodes not built yet. The children from this
            // JSON were built above, so their controllers come earlier in m_made and are bound
            // before this one.
            m_made.push_back({made, nullptr, n.ref(), c.is_object() ? c.value("values", nlohmann::json::object()) : nlohmann::json::object()});
        }
    }
}

// Merges key by key: template values speed 2 and loop true with an instance's speed 5 give speed 5
// and loop true. It returns true even when the entry has no values, which is what stops a second
// copy being added. It works only before bind(), which empties m_made.
bool LayoutBuilder::overrideValues(Node& n, const std::string& type, const nlohmann::json& entry) {
    NodeRef ref = n.ref();
    for (Made& m : m_made) {
        if (!m.behaviour || !(m.node == ref) || m.behaviour->typeName() != type) continue;
        if (entry.is_object())
            if (auto v = entry.find("values"); v != entry.end() && v->is_object())
                for (auto& [key, value] : v->items()) m.values[key] = value;
        return true;
    }
    return false;
}

void LayoutBuilder::addParts(Node& n, const nlohmann::json& j) {
    PartReading reading{*m_services.resources, m_services.audio, instantiate, m_errors, m_hiddenDepth > 0};
    // Parts are read in the order of this table, whatever the order of keys in the layout.
    for (const LayoutPart& part : layoutParts()) {
        auto it = j.find(part.key);
        if (it == j.end()) continue;
        // A list part wants an array and any other part an object. The wrong shape is passed over
        // without an error and is not queued for resolving.
        if (part.list && it->is_array()) {
            for (auto& entry : *it)
                if (entry.is_object()) part.read(n, entry, reading);
        } else if (!part.list && it->is_object()) {
            part.read(n, *it, reading);
        } else {
            continue;
        }
        // Child names are found once the whole tree is built.
        if (part.resolve) m_made.push_back({nullptr, &part, n.ref(), *it});
    }
}

// The second pass, for when the whole tree stands: it resolves the child names of parts, binds
// controllers in the order they were recorded, then connects handlers. Errors from building and
// binding come back together as one failure, joined with "; ".
Status LayoutBuilder::bind(Node& subtree, const std::vector<Node*>& scopes) {
    std::vector<Made> made;
    // The entries are taken out first, so a later bind() does not repeat them, and anything
    // recorded meanwhile does not disturb this loop.
    made.swap(m_made);
    for (auto& m : made) {
        Node* n = m.node.get();
        // The behaviour pointer is good only while its node lives, so this check must come before
        // it is used.
        if (!n) continue;
        if (m.part) {
            FindChild child = [&](const char* key) -> NodeRef {
                auto it = m.values.find(key);
                if (it == m.values.end() || !it->is_string()) return {};
                // Searches from the part's own node, not the whole layout.
                Node* c = n->find(it->get<std::string>());
                if (!c) m_errors.push_back(n->name() + ": no node named " + it->get<std::string>());
                return c ? c->ref() : NodeRef{};
            };
            m.part->resolve(*n, child);
            continue;
        }
        const ControllerType* t = m_registry.find(m.behaviour->typeName());
        Context ctx(subtree, scopes, *n, m.values, *m_services.resources, m_errors, m.behaviour->typeName() + " on " + n->name());
        // The type needs no null check: buildInto() records a controller only after finding its
        // type in this same registry.
        t->bind(*m.behaviour, ctx);
    }
    Status s = resolveHandlers(subtree, scopes);
    if (!m_errors.empty()) {
        std::string all;
        for (auto& e : m_errors) all += (all.empty() ? "" : "; ") + e;
        return fail(all);
    }
    return s;
}

Status LayoutBuilder::resolveHandlers(Node& subtree, const std::vector<Node*>& scopes) {
    struct Target { Behaviour* b; const HandlerFn* fn; };
    // "Shop.Close" asks for Close on a controller of type Shop; "Close" alone accepts any type
    // that has it. The first dot splits the two.
    auto findHandler = [&](Node& from, const std::string& wanted) -> std::optional<Target> {
        std::string type, method = wanted;
        if (auto dot = wanted.find('.'); dot != std::string::npos) { type = wanted.substr(0, dot); method = wanted.substr(dot + 1); }
        auto offers = [&](Behaviour& b) -> const HandlerFn* {
            if (!type.empty() && b.typeName() != type) return nullptr;
            const ControllerType* t = m_registry.find(b.typeName());
            if (!t) return nullptr;
            auto it = t->handlers.find(method);
            return it == t->handlers.end() ? nullptr : &it->second;
        };
        // The nearest controller upwards wins at once, starting with the node's own, so a handler
        // of that name elsewhere makes no ambiguity.
        for (Node* a = &from; a; a = a->parent())
            for (auto& b : a->behaviours())
                if (const HandlerFn* f = offers(*b)) return Target{b.get(), f};
        std::vector<Target> found;
        auto search = [&](Node& root) {
            root.visit([&](Node& n) {
                for (auto& b : n.behaviours())
                    if (const HandlerFn* f = offers(*b)) found.push_back({b.get(), f});
            });
        };
        search(subtree);
        // The subtree may be among the scopes too; it has been searched already.
        for (Node* s : scopes) if (s && s != &subtree) search(*s);
        if (found.empty()) { m_errors.push_back(from.name() + ": no handler " + wanted); return std::nullopt; }
        // Only differing types are ambiguous. Several controllers of one type, or one met twice
        // through overlapping scopes, pass, and the first found is used.
        for (auto& f : found)
            if (f.b->typeName() != found[0].b->typeName()) {
                m_errors.push_back(from.name() + ": handler " + wanted + " is ambiguous; write Controller.Method");
                return std::nullopt;
            }
        return found[0];
    };
    FindHandler find = [&](Node& at, Binding& b) -> HandlerCall {
        std::optional<Target> t = findHandler(at, b.handler);
        if (!t) return {};
        b.resolvedType = t->b->typeName();
        // The call outlives this function, so it copies the handler and keeps a reference to the
        // controller's node: once that node is freed, the call does nothing instead of using a
        // dead pointer.
        NodeRef owner = t->b->node()->ref();
        HandlerFn fn = *t->fn;
        Behaviour* behaviour = t->b;
        return [owner, fn, behaviour](const HandlerArgs& a) { if (owner.get()) fn(*behaviour, a); };
    };
    // Only nodes of the subtree get their handlers connected; the scopes serve just as places to
    // find controllers.
    subtree.visit([&](Node& n) {
        for (const LayoutPart& part : layoutParts())
            if (part.hookUp) part.hookUp(n, find);
    });
    // Handlers not found are in m_errors by now, which bind() checks before it returns this
    // status.
    return {};
}

} // namespace pw
