// SPDX-License-Identifier: MIT
#pragma once
// A value or an error message: how every loader and decoder reports failure.
// Stands in for std::expected (C++23); the caller decides what a failure means.

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace pw {

struct Error {
    std::string message;
};

/// Builds an error value; `return fail("decodePng: ", path, ": truncated");`
template <typename... Parts>
Error fail(Parts&&... parts) {
    std::string s;
    (s += ... += std::string(std::forward<Parts>(parts)));
    return Error{std::move(s)};
}

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_v(std::move(value)) {}
    Result(Error error) : m_v(std::move(error)) {}

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return std::get<0>(m_v); }
    const T& value() const& { assert(ok()); return std::get<0>(m_v); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(m_v)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const std::string& error() const { assert(!ok()); return std::get<1>(m_v).message; }
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> m_v;
};

/// Success or an error message, for operations with no value.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : m_error(std::move(error.message)) {}
    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { assert(m_error); return *m_error; }

private:
    std::optional<std::string> m_error;
};

} // namespace pw
