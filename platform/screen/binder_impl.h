// SPDX-License-Identifier: MIT
#pragma once
// Template parts of Binder that need the JSON library; included by the registry.

#include <nlohmann/json.hpp>

#include "platform/screen/binder.h"
#include "platform/screen/resources.h"

namespace pw {

template <typename T>
void Binder<T>::atlas(const char* name, std::shared_ptr<const Atlas> T::*member) {
    if (!m_self) return;
    const nlohmann::json* v = m_ctx->value(name);
    if (!v || !v->is_string()) {
        m_ctx->error(std::string("no atlas given for ") + name);
        return;
    }
    auto a = m_ctx->loadAtlas(v->template get<std::string>());
    if (!a) m_ctx->error(std::string("atlas for ") + name + " not found: " + v->template get<std::string>());
    m_self->*member = std::move(a);
}

template <typename T>
template <typename V>
void Binder<T>::value(const char* name, V T::*member) {
    if (!m_self) return;
    const nlohmann::json* v = m_ctx->value(name);
    if (!v) return;   // the member keeps its constructed default
    try {
        m_self->*member = v->template get<V>();
    } catch (const nlohmann::json::exception& e) {
        m_ctx->error(std::string("bad value for ") + name + ": " + e.what());
    }
}

} // namespace pw
