// SPDX-License-Identifier: MIT
#pragma once
// What the game keeps per engine, one value per type: its options (stand-ins tests give for the
// adverts or the platform plug-in, a simulated device, the store flavour), handed in through
// EngineOptions::game, and values that live as long as the engine (where the global state is).
// Two engines in one process each have their own and share nothing.

#include <any>
#include <map>
#include <typeindex>

#include "platform/screen/services.h"

namespace pw {

class GameContext {
public:
    /// Stores a copy of `value` as this context's T, replacing any earlier one.
    template <class T>
    void set(T value) { m_items[std::type_index(typeid(T))] = std::move(value); }
    /// This context's T, or null when none was set.
    template <class T>
    T* find() {
        auto it = m_items.find(std::type_index(typeid(T)));
        return it == m_items.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    template <class T>
    const T* find() const {
        auto it = m_items.find(std::type_index(typeid(T)));
        return it == m_items.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    /// This context's T, made with T's defaults the first time it is asked for.
    template <class T>
    T& get() {
        if (T* t = find<T>()) return *t;
        set(T{});
        return *find<T>();
    }

    /// The context of the engine working on this thread: the one running a frame (or being made,
    /// restarted or torn down), else the engine made last on this thread, while it exists.
    /// Null on worker threads and where no engine exists.
    static GameContext* current();
    /// Makes `context` current on this thread while it lives, then puts the previous one back.
    class Scope {
    public:
        explicit Scope(GameContext* context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        GameContext* m_previous;
    };
    /// For an engine that starts or ends: a new one becomes the thread's context, and one that
    /// goes stops being it.
    static void makeCurrent(GameContext* context);
    static void release(GameContext* context);

private:
    std::map<std::type_index, std::any> m_items;
};

/// The game's options of type T for these services: those given to the engine, else T's defaults.
template <class T>
const T& gameOptions(const Services& services) {
    static const T kDefaults{};
    const T* given = services.game ? services.game->find<T>() : nullptr;
    return given ? *given : kDefaults;
}

} // namespace pw
