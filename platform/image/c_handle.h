#pragma once
// Owns a C library handle with that library's release function; each handle type is wrapped once.
// Internal to the image module (kept out of namespace pw so it cannot clash with another module's).

#include <memory>

namespace pw::image_internal {

template <auto Fn>
struct CDeleter {
    void operator()(auto* p) const {
        if (p) Fn(p);
    }
};

template <typename T, auto Fn>
using CHandle = std::unique_ptr<T, CDeleter<Fn>>;

} // namespace pw::image_internal
