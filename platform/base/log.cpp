// SPDX-License-Identifier: MIT
#include "platform/base/log.h"

#include <cstdio>
#include <string>

namespace pw {
namespace {
// Per thread: the sink of the scope this thread is in, so two engines never mix their output.
thread_local const LogSink* t_sink = nullptr;
} // namespace

void log(LogLevel level, std::string_view message) {
    if (t_sink && *t_sink) {
        (*t_sink)(level, message);
        return;
    }
    const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
    std::fprintf(stderr, "pomwick %s: %.*s\n", tag, int(message.size()), message.data());
}

LogSinkScope::LogSinkScope(const LogSink* sink) : m_previous(t_sink) {
    if (sink && *sink) t_sink = sink;
}

LogSinkScope::~LogSinkScope() { t_sink = m_previous; }

} // namespace pw
