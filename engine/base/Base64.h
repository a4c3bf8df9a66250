// Base64 text to bytes, for pictures and map layers embedded in data files.
#pragma once

#include <string_view>
#include <vector>

namespace pw {

// Blanks between characters are skipped; false for anything that is not
// well-formed base64 (a foreign character, data after the padding, a cut group).
bool decodeBase64(std::string_view text, std::vector<unsigned char>& out);

} // namespace pw
