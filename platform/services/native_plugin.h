// SPDX-License-Identifier: MIT
#pragma once
// A native plug-in class of the device's own platform, reached by class and method names, as a
// game calls into code that is not its own. The desktop has none; tests supply one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pw {

using NativeArg = std::variant<int, std::string, std::vector<std::uint8_t>>;

/// An object the plug-in returned.
class NativeObject {
public:
    virtual ~NativeObject() = default;
    virtual void call(std::string_view method, std::vector<NativeArg> args) = 0;
};

/// A plug-in class.
class NativeClass {
public:
    virtual ~NativeClass() = default;
    /// Calls a static method without arguments that returns an object; null when it fails.
    virtual std::unique_ptr<NativeObject> callStaticObject(std::string_view method) = 0;
};

} // namespace pw
