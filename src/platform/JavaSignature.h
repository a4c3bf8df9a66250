// A Java method signature such as "(Ljava/lang/String;II)V", read into the
// types the bridge can pass. The JNI back end checks every call against it, so
// that an argument list that does not fit is refused here instead of handing
// the Java VM a value of the wrong kind.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/JavaBridge.h"

namespace pw::platform {

class JavaSignature {
public:
    // Invalid unless every parameter is Z, I or Ljava/lang/String; and the
    // result is V, Z, I or Ljava/lang/String; with nothing after it.
    static JavaSignature parse(std::string_view text);

    bool isValid() const { return _valid; }
    const std::vector<JavaType>& getParameters() const { return _parameters; }
    JavaType getReturnType() const { return _returnType; }

    // The arguments match the parameters one for one, type for type.
    bool accepts(std::span<const JavaArg> args) const;

private:
    std::vector<JavaType> _parameters;
    JavaType _returnType = JavaType::Void;
    bool _valid = false;
};

} // namespace pw::platform
