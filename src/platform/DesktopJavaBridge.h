// The Java bridge where no Java side exists (desktop builds, headless runs,
// tests): every method counts as missing, so each call is skipped and a
// boolean result reads false. The game uses it unless a JNI bridge is set.
#pragma once

#include "platform/JavaBridge.h"

namespace pw::platform {

class DesktopJavaBridge final : public JavaBridge {
public:
    const char* getName() const override { return "desktop"; }
    bool hasStaticMethod(const char* className, const char* methodName, const char* signature) override;
    bool callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                              std::span<const JavaArg> args) override;
    bool callStaticBooleanMethod(const char* className, const char* methodName, const char* signature,
                                 std::span<const JavaArg> args) override;
};

} // namespace pw::platform
