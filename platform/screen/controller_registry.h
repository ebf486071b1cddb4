// SPDX-License-Identifier: MIT
#pragma once
// The controller types a layout may name: how to make one, bind it, and which handlers it has.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/screen/binder_impl.h"
#include "platform/screen/controller.h"
#include "platform/script/script_extensions.h"

namespace pw {

struct ControllerType {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::function<void(Behaviour&, BindContext&)> bind;
    std::map<std::string, HandlerFn> handlers;
};

class ControllerRegistry {
public:
    /// Registers T under its name; T has `static void Bind(Binder<T>&)`.
    template <typename T>
    void add(const std::string& name) {
        ControllerType t;
        t.name = name;
        t.make = [] { return std::make_unique<T>(); };
        t.bind = [](Behaviour& b, BindContext& ctx) {
            Binder<T> binder(ctx, static_cast<T&>(b));
            T::Bind(binder);
        };
        Binder<T> collect(t.handlers);
        T::Bind(collect);
        m_types[name] = std::move(t);
    }
    const ControllerType* find(const std::string& name) const {
        auto it = m_types.find(name);
        return it == m_types.end() ? nullptr : &it->second;
    }
    /// Script commands and expectations the game adds beside its controllers.
    ScriptExtensions& scripts() { return m_scripts; }
    const ScriptExtensions& scripts() const { return m_scripts; }

private:
    std::map<std::string, ControllerType> m_types;
    ScriptExtensions m_scripts;
};

} // namespace pw
