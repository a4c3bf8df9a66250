/*
 * Turns the text of a <data> element into one 32-bit gid per cell and refuses text that holds more
 * or fewer. decodeTMXLayerData chooses by encoding: CSV is scanned directly, while base64 becomes
 * bytes, is unpacked if compressed (zlib, gzip or zstd) and is then assembled into gids. On
 * failure error holds the reason, and gids may still hold the values read before it, so the caller
 * must discard them.
 */
#include "engine/tmx/TMXLayerData.h"

#include "engine/base/Base64.h"
#include "engine/base/Inflate.h"
#include "engine/base/ZstdDecompress.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "engine/tmx/TMXAttributes.h"

namespace pw {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool decodeCsv(std::string_view text, std::size_t cellCount, std::vector<std::uint32_t>& gids, std::string& error)
{
    gids.clear();
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && isBlank(text[at])) ++at;
        // Only wholly blank text ends here. After a trailing comma, as in "1,2,", the next value
        // is empty text and goes to parseTMXUint32 to judge.
        if (at == text.size() && gids.empty()) break; // a layer of no cells
        std::size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        std::uint32_t gid = 0;
        if (!parseTMXUint32(text.substr(at, end - at), gid)) {
            error = "CSV value " + std::to_string(gids.size() + 1) + " is not a gid";
            return false;
        }
        // Tested before the push, so gids never grows past cellCount however long the text is.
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
    if (!compression.empty() && compression != "zlib" && compression != "gzip" && compression != "zstd") {
        error = "unsupported compression '" + std::string(compression) + "'";
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!decodeBase64(text, bytes)) {
        error = "data is not valid base64";
        return false;
    }
    // Four bytes per cell: a 10 x 5 layer needs 200. The unpackers receive this as their size.
    const std::size_t expected = cellCount * 4;
    if (!compression.empty()) {
        std::vector<unsigned char> inflated;
        const bool unpacked = compression == "zstd" ? decompressZstd(bytes, expected, inflated)
                                                    : inflateBytes(bytes, expected, inflated);
        if (!unpacked) {
            error = std::string(compression) + " data is broken, truncated or longer than " +
                    std::to_string(expected) + " bytes";
            return false;
        }
        bytes.swap(inflated);
    }
    // The loop below reads four bytes per cell without checking, so it relies on this test, which
    // also covers uncompressed base64.
    if (bytes.size() != expected) {
        error = "data holds " + std::to_string(bytes.size()) + " bytes, " + std::to_string(expected) +
                " expected for " + std::to_string(cellCount) + " cells";
        return false;
    }
    gids.resize(cellCount);
    // Little-endian 32-bit gids, whatever the machine.
    for (std::size_t i = 0; i < cellCount; ++i) {
        const unsigned char* p = bytes.data() + i * 4;
        // Bytes 05 00 00 80 give 0x80000005, tile 5 flipped horizontally. Each byte is widened
        // before the shift, since a high byte shifted by 24 would overflow int.
        gids[i] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                  (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    return true;
}

} // namespace pw
