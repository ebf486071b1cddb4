// SPDX-License-Identifier: MIT
#pragma once
// Template parts of Binder that load what the layout names; included by the registry.

#include "platform/screen/binder.h"
#include "platform/screen/resources.h"

namespace pw {

template <typename T>
void Binder<T>::atlas(const char* name, std::shared_ptr<const Atlas> T::*member) {
    if (!m_self) return;
    const std::string* path = m_ctx->textValue(name);
    if (!path) {
        m_ctx->error(std::string("no atlas given for ") + name);
        return;
    }
    auto a = m_ctx->loadAtlas(*path);
    if (!a) m_ctx->error(std::string("atlas for ") + name + " not found: " + *path);
    m_self->*member = std::move(a);
}

template <typename T>
template <typename V>
void Binder<T>::value(const char* name, V T::*member) {
    if (!m_self) return;
    V v{};
    // Without a value the member keeps its constructed default.
    if (m_ctx->readValue(name, v)) m_self->*member = std::move(v);
}

} // namespace pw
