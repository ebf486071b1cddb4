// SPDX-License-Identifier: MIT
#pragma once
// Owns a C library handle with that library's release function: `CHandle<FcConfig, FcConfigDestroy>`.
// Each module wraps its handle types once with it.

#include <memory>

namespace pw {

template <auto Fn>
struct CDeleter {
    void operator()(auto* p) const {
        if (p) Fn(p);
    }
};

template <typename T, auto Fn>
using CHandle = std::unique_ptr<T, CDeleter<Fn>>;

} // namespace pw
