#include "engine/tmx/TMXLayerData.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "engine/tmx/TMXAttributes.h"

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

bool decodeCsv(std::string_view text, std::size_t cellCount, std::vector<std::uint32_t>& gids, std::string& error)
{
    gids.clear();
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at == text.size() && gids.empty()) break; // a layer of no cells
        std::size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        std::uint32_t gid = 0;
        if (!parseTMXUint32(text.substr(at, end - at), gid)) {
            error = "CSV value " + std::to_string(gids.size() + 1) + " is not a gid";
            return false;
        }
        if (gids.size() == cellCount) {
            error = "CSV has more than " + std::to_string(cellCount) + " values";
            return false;
        }
        gids.push_back(gid);
        at = end;
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at == text.size()) break;
        if (text[at] != ',') {
            error = "CSV value " + std::to_string(gids.size()) + " is followed by '" + std::string(1, text[at]) + "'";
            return false;
        }
        ++at;
    }
    if (gids.size() != cellCount) {
        error = "CSV has " + std::to_string(gids.size()) + " values for " + std::to_string(cellCount) + " cells";
        return false;
    }
    return true;
}

} // namespace

bool decodeTMXBase64(std::string_view text, std::vector<unsigned char>& out)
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
        if (value < 0 || padding > 0) return false; // nothing may follow the padding
        bits = (bits << 6) | static_cast<unsigned>(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<unsigned char>(bits >> bitCount));
            bits &= (1u << bitCount) - 1u;
        }
    }
    // Six leftover bits cannot end a byte: the text was cut inside a group.
    return bitCount < 6 && padding <= 2;
}

bool inflateTMX(const std::vector<unsigned char>& in, std::size_t maxSize, std::vector<unsigned char>& out)
{
    out.clear();
    if (in.empty() || in.size() > UINT_MAX) return false;
    z_stream stream{};
    // 15 + 32: the largest window, and the zlib or gzip header recognised by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());

    // Grow the output as it comes, one spare byte past the limit to notice
    // a stream that is too long, so that a tiny stream claiming a huge layer
    // never reserves the whole layer up front.
    const std::size_t limit = maxSize + 1;
    int status = Z_OK;
    while (status == Z_OK) {
        const std::size_t have = out.size();
        if (have >= limit) break;
        const std::size_t chunk = std::min<std::size_t>(limit - have, std::max<std::size_t>(have, 4096));
        out.resize(have + chunk);
        stream.next_out = out.data() + have;
        stream.avail_out = static_cast<uInt>(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(have + (chunk - stream.avail_out));
        if (status == Z_BUF_ERROR && stream.avail_out != 0) break; // input ran out: truncated
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && out.size() <= maxSize;
}

bool decodeTMXLayerData(std::string_view encoding, std::string_view compression, std::string_view text,
                        std::size_t cellCount, std::vector<std::uint32_t>& gids, std::string& error)
{
    gids.clear();
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "CSV data cannot be compressed";
            return false;
        }
        return decodeCsv(text, cellCount, gids, error);
    }
    if (encoding != "base64") {
        error = "unknown data encoding '" + std::string(encoding) + "'";
        return false;
    }
    if (!compression.empty() && compression != "zlib" && compression != "gzip") {
        error = "unsupported compression '" + std::string(compression) + "'";
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!decodeTMXBase64(text, bytes)) {
        error = "data is not valid base64";
        return false;
    }
    const std::size_t expected = cellCount * 4;
    if (!compression.empty()) {
        std::vector<unsigned char> inflated;
        if (!inflateTMX(bytes, expected, inflated)) {
            error = std::string(compression) + " data is broken, truncated or longer than " +
                    std::to_string(expected) + " bytes";
            return false;
        }
        bytes.swap(inflated);
    }
    if (bytes.size() != expected) {
        error = "data holds " + std::to_string(bytes.size()) + " bytes, " + std::to_string(expected) +
                " expected for " + std::to_string(cellCount) + " cells";
        return false;
    }
    gids.resize(cellCount);
    // Little-endian 32-bit gids, whatever the machine.
    for (std::size_t i = 0; i < cellCount; ++i) {
        const unsigned char* p = bytes.data() + i * 4;
        gids[i] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                  (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    return true;
}

} // namespace pw
