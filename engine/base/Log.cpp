/*
 * Filters messages by a shared level and writes the rest to standard error, one whole line at a
 * time.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace pw {
namespace {
// Atomic because logLine() reads it before taking the mutex.
std::atomic<LogLevel> g_level{LogLevel::Info};
std::mutex g_outputMutex; // the preload thread logs too
const char* prefixFor(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Silent: break;
    }
    return "";
}
} // namespace

void setLogLevel(LogLevel level) { g_level = level; }
LogLevel getLogLevel() { return g_level; }

void logLine(LogLevel level, std::string_view message)
{
    // Relies on the order of LogLevel: at Warning, Info is dropped, and at Silent every message
    // is.
    if (level == LogLevel::Silent || level < g_level.load()) return;
    std::lock_guard<std::mutex> lock(g_outputMutex);
    // The explicit length is needed because a string_view may lack a terminator.
    std::fprintf(stderr, "palewayfare: %s: %.*s\n", prefixFor(level),
                 static_cast<int>(message.size()), message.data());
}

void logDebug(std::string_view message) { logLine(LogLevel::Debug, message); }
void logInfo(std::string_view message) { logLine(LogLevel::Info, message); }
void logWarning(std::string_view message) { logLine(LogLevel::Warning, message); }
void logError(std::string_view message) { logLine(LogLevel::Error, message); }

} // namespace pw
