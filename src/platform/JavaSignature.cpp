#include "platform/JavaSignature.h"

namespace pw::platform {
namespace {

constexpr std::string_view kStringType = "Ljava/lang/String;";

// Reads one type at the front of `text` and drops it; false for a type the
// bridge cannot pass (long, arrays, other classes) or a malformed one.
bool readType(std::string_view& text, bool allowVoid, JavaType& out)
{
    if (text.empty()) return false;
    switch (text.front()) {
    case 'Z': out = JavaType::Boolean; break;
    case 'I': out = JavaType::Int; break;
    case 'V':
        if (!allowVoid) return false;
        out = JavaType::Void;
        break;
    case 'L':
        if (!text.starts_with(kStringType)) return false;
        out = JavaType::String;
        text.remove_prefix(kStringType.size());
        return true;
    default: return false;
    }
    text.remove_prefix(1);
    return true;
}

} // namespace

JavaSignature JavaSignature::parse(std::string_view text)
{
    // A signature that fails anywhere comes back empty as well as invalid.
    JavaSignature signature;
    if (text.empty() || text.front() != '(') return {};
    text.remove_prefix(1);
    while (!text.empty() && text.front() != ')') {
        JavaType type = JavaType::Void;
        if (!readType(text, false, type)) return {};
        signature._parameters.push_back(type);
    }
    if (text.empty()) return {};
    text.remove_prefix(1);
    if (!readType(text, true, signature._returnType) || !text.empty()) return {};
    signature._valid = true;
    return signature;
}

bool JavaSignature::accepts(std::span<const JavaArg> args) const
{
    if (!_valid || args.size() != _parameters.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].type != _parameters[i]) return false;
    }
    return true;
}

} // namespace pw::platform
