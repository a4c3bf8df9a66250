// One-line diagnostics on standard error. Game code logs a problem once, naming
// the file or key, so that a designer can find the mistake.
#pragma once

#include <string_view>

namespace pw {

enum class LogLevel { Debug, Info, Warning, Error, Silent };

void setLogLevel(LogLevel level);
LogLevel getLogLevel();

void logLine(LogLevel level, std::string_view message);
void logDebug(std::string_view message);
void logInfo(std::string_view message);
void logWarning(std::string_view message);
void logError(std::string_view message);

} // namespace pw
