// SPDX-License-Identifier: MIT
#include "platform/base/log.h"

#include <cstdio>
#include <string>

namespace pw {
namespace {
std::function<void(LogLevel, std::string_view)>& sink() {
    static std::function<void(LogLevel, std::string_view)> s;
    return s;
}
} // namespace

void log(LogLevel level, std::string_view message) {
    if (sink()) {
        sink()(level, message);
        return;
    }
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    std::fprintf(stderr, "pomwick %s: %.*s\n", tag, int(message.size()), message.data());
}

void setLogSink(std::function<void(LogLevel, std::string_view)> s) { sink() = std::move(s); }

} // namespace pw
