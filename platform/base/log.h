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

/// Replaces the sink (stderr by default); pass an empty function to restore it.
void setLogSink(std::function<void(LogLevel, std::string_view)> sink);

} // namespace pw
