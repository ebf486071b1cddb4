// SPDX-License-Identifier: MIT
#pragma once
// One place for diagnostic output, so headless runs and tests can silence or capture it.

#include <functional>
#include <string_view>

namespace pw {

enum class LogLevel { Info, Warning, Error };

void log(LogLevel level, std::string_view message);
inline void logInfo(std::string_view m) { log(LogLevel::Info, m); }
inline void logWarning(std::string_view m) { log(LogLevel::Warning, m); }
inline void logError(std::string_view m) { log(LogLevel::Error, m); }

using LogSink = std::function<void(LogLevel, std::string_view)>;

/// Sends what this thread logs to `sink` while the scope lives (an engine's, while it runs a
/// frame), then to the sink before it; an empty one keeps the sink before it. Where no scope
/// gives one, messages go to stderr. Other threads and other engines keep their own.
class LogSinkScope {
public:
    explicit LogSinkScope(const LogSink* sink);
    ~LogSinkScope();
    LogSinkScope(const LogSinkScope&) = delete;
    LogSinkScope& operator=(const LogSinkScope&) = delete;

private:
    const LogSink* m_previous;
};

} // namespace pw
