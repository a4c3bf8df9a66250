// UTF-8 <-> UTF-16 for strings that cross into Java. Java's own "UTF" calls
// speak modified UTF-8 (NUL as two bytes, characters beyond the 16-bit range
// as two three-byte halves), which standard UTF-8 text from our files and
// from the network is not; going through UTF-16 keeps every character intact.
#pragma once

#include <string>
#include <string_view>

namespace pw::platform {

// Bytes that are not well-formed UTF-8 (stray or missing continuation bytes,
// overlong forms, encoded surrogates, values past U+10FFFF) become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

// A surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

} // namespace pw::platform
