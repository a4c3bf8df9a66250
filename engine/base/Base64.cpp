/*
 * Turns base64 text into bytes: each character's six-bit value is shifted into an accumulator, and
 * a byte is emitted as soon as eight bits are there.
 */
#include "engine/base/Base64.h"

namespace pw {
namespace {

int base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

bool decodeBase64(std::string_view text, std::vector<unsigned char>& out)
{
    out.clear();
    out.reserve(text.size() / 4 * 3);
    unsigned bits = 0;
    int bitCount = 0;
    std::size_t padding = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isBlank(ch)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = base64Value(c);
        // On failure out keeps the bytes decoded so far, so callers must go by the result.
        if (value < 0 || padding > 0) return false; // nothing may follow the padding
        bits = (bits << 6) | static_cast<unsigned>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            // For "TWFu", T (19) and W (22) make 1238; shifting out the four spare bits gives 77,
            // "M", and 6 stays behind.
            out.push_back(static_cast<unsigned char>(bits >> bitCount));
            bits &= (1u << bitCount) - 1u;
        }
    }
    // Six leftover bits cannot end a byte: the text was cut inside a group.
    return bitCount < 6 && padding <= 2;
}

} // namespace pw
