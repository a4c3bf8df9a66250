/*
 * Answers bridge calls without doing anything: a lookup says the method is missing, and both call
 * kinds write a debug line and report false.
 */
#include "platform/DesktopJavaBridge.h"

#include <string>

#include "engine/base/Log.h"

namespace pw::platform {
namespace {

// Debug only: on desktop every call lands here, and that is not a fault.
void logSkipped(const char* className, const char* methodName)
{
    // Leaves before the message is built, so a quieter log level pays for no string work on a
    // skipped call.
    if (getLogLevel() > LogLevel::Debug) return;
    logDebug(std::string("no Java side: ") + className + "." + methodName + " skipped");
}

} // namespace

bool DesktopJavaBridge::hasStaticMethod(const char*, const char*, const char*) { return false; }

bool DesktopJavaBridge::callStaticVoidMethod(const char* className, const char* methodName, const char*,
                                             std::span<const JavaArg>)
{
    logSkipped(className, methodName);
    return false;
}

bool DesktopJavaBridge::callStaticBooleanMethod(const char* className, const char* methodName, const char*,
                                                std::span<const JavaArg>)
{
    logSkipped(className, methodName);
    return false;
}

} // namespace pw::platform
