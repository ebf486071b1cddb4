// SPDX-License-Identifier: MIT
#pragma once
// Binds a controller's members to the layout by the members' own names: a node member to the
// node of that name, an atlas member to the atlas the layout names, a value to the layout's value,
// a controller member to the screen's controller of that type; and publishes its handlers by name.
// The macros turn the member's name into the string, so the two cannot drift apart.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/node/node.h"

namespace pw {

class Atlas;
class Behaviour;

/// Arguments a bound handler may take: the layout's int, a slider's float, a field's text.
struct HandlerArgs {
    std::optional<int> i;
    float f = 0;
    std::string s;
};
using HandlerFn = std::function<void(Behaviour&, const HandlerArgs&)>;

/// What a binder asks of the screen being built.
class BindContext {
public:
    virtual ~BindContext() = default;
    virtual Node* findNode(std::string_view name) = 0;
    virtual Behaviour* findController(const std::type_info& type) = 0;
    virtual std::shared_ptr<const Atlas> loadAtlas(std::string_view path) = 0;
    /// Reads the layout's value of this name for this controller into `out`: false when the
    /// layout gives none, and when it gives one of another kind (an error naming it is reported).
    virtual bool readValue(std::string_view name, int& out) = 0;
    virtual bool readValue(std::string_view name, float& out) = 0;
    virtual bool readValue(std::string_view name, bool& out) = 0;
    virtual bool readValue(std::string_view name, std::string& out) = 0;
    /// The layout's text value of this name, or null when it gives none or something else.
    virtual const std::string* textValue(std::string_view name) = 0;
    virtual void error(std::string message) = 0;
};

template <typename T>
class Binder {
public:
    using Self = T;
    /// Collects handler names only (no instance).
    explicit Binder(std::map<std::string, HandlerFn>& handlers) : m_handlers(&handlers) {}
    Binder(BindContext& ctx, T& self) : m_ctx(&ctx), m_self(&self) {}

    /// A node member, held as a NodeRef: it empties when its node is freed, so a member outliving
    /// its node reads as missing, never as a dangling pointer.
    void node(const char* name, NodeRef T::*member, bool required = true) {
        if (m_self) m_self->*member = NodeRef(find(name, required));
    }
    /// Nodes named name + 0, name + 1, ... name + (count - 1).
    void nodes(const char* name, std::vector<NodeRef> T::*member, int count) {
        if (!m_self) return;
        auto& v = m_self->*member;
        v.clear();
        for (int i = 0; i < count; ++i) v.emplace_back(find(name + std::to_string(i), true));
    }
    template <typename U>
    void controller(const char* name, U* T::*member, bool required = true) {
        if (!m_self) return;
        auto* c = dynamic_cast<U*>(m_ctx->findController(typeid(U)));
        if (!c && required) m_ctx->error(std::string("no controller for ") + name);
        m_self->*member = c;
    }
    void atlas(const char* name, std::shared_ptr<const Atlas> T::*member);
    template <typename V>
    void value(const char* name, V T::*member);

    void handler(const char* name, void (T::*fn)()) {
        add(name, [fn](Behaviour& b, const HandlerArgs&) { (static_cast<T&>(b).*fn)(); });
    }
    void handler(const char* name, void (T::*fn)(int)) {
        add(name, [fn](Behaviour& b, const HandlerArgs& a) { (static_cast<T&>(b).*fn)(a.i.value_or(0)); });
    }
    void handler(const char* name, void (T::*fn)(float)) {
        add(name, [fn](Behaviour& b, const HandlerArgs& a) { (static_cast<T&>(b).*fn)(a.f); });
    }
    void handler(const char* name, void (T::*fn)(const std::string&)) {
        add(name, [fn](Behaviour& b, const HandlerArgs& a) { (static_cast<T&>(b).*fn)(a.s); });
    }

private:
    Node* find(const std::string& name, bool required) {
        Node* n = m_ctx->findNode(name);
        if (!n && required) m_ctx->error("no node named " + name);
        return n;
    }
    void add(const char* name, HandlerFn f) {
        if (m_handlers) (*m_handlers)[name] = std::move(f);
    }
    std::map<std::string, HandlerFn>* m_handlers = nullptr;
    BindContext* m_ctx = nullptr;
    T* m_self = nullptr;
};

} // namespace pw

#define BIND_NODE(b, m) (b).node(#m, &std::remove_reference_t<decltype(b)>::Self::m)
#define BIND_OPTIONAL_NODE(b, m) (b).node(#m, &std::remove_reference_t<decltype(b)>::Self::m, false)
#define BIND_NODES(b, m, count) (b).nodes(#m, &std::remove_reference_t<decltype(b)>::Self::m, count)
#define BIND_CONTROLLER(b, m) (b).controller(#m, &std::remove_reference_t<decltype(b)>::Self::m)
#define BIND_OPTIONAL_CONTROLLER(b, m) (b).controller(#m, &std::remove_reference_t<decltype(b)>::Self::m, false)
#define BIND_ATLAS(b, m) (b).atlas(#m, &std::remove_reference_t<decltype(b)>::Self::m)
#define BIND_VALUE(b, m) (b).value(#m, &std::remove_reference_t<decltype(b)>::Self::m)
#define BIND_HANDLER(b, m) (b).handler(#m, &std::remove_reference_t<decltype(b)>::Self::m)
