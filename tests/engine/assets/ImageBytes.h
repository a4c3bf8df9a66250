// Tiny image files built byte by byte for the header tests: a PNG up to its
// IHDR (plus IEND) and a JPEG up to its frame header, with room for the
// segments real writers put in front.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pw::test {

inline void appendBigEndian32(std::vector<unsigned char>& out, std::uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

inline void appendBigEndian16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

inline std::uint32_t crc32Of(const unsigned char* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void appendPngChunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& body)
{
    appendBigEndian32(out, static_cast<std::uint32_t>(body.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    appendBigEndian32(out, crc32Of(out.data() + typeAt, out.size() - typeAt));
}

// Signature, IHDR (8-bit RGBA) and IEND: all a header reader looks at.
inline std::vector<unsigned char> makePng(std::uint32_t width, std::uint32_t height)
{
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<unsigned char> ihdr;
    appendBigEndian32(ihdr, width);
    appendBigEndian32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    appendPngChunk(out, "IHDR", ihdr);
    appendPngChunk(out, "IEND", {});
    return out;
}

inline void appendJpegSegment(std::vector<unsigned char>& out, unsigned char marker,
                              const std::vector<unsigned char>& body)
{
    out.push_back(0xFF);
    out.push_back(marker);
    appendBigEndian16(out, static_cast<unsigned>(body.size() + 2));
    out.insert(out.end(), body.begin(), body.end());
}

inline std::vector<unsigned char> jfifApp0()
{
    return {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
}

inline std::vector<unsigned char> frameHeaderBody(unsigned width, unsigned height)
{
    std::vector<unsigned char> body = {8};
    appendBigEndian16(body, height);
    appendBigEndian16(body, width);
    body.insert(body.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return body;
}

// SOI, the given segments in front, the frame header (SOF0 unless told), a
// scan header and EOI.
inline std::vector<unsigned char> makeJpeg(unsigned width, unsigned height, unsigned char sofMarker = 0xC0,
                                           const std::vector<unsigned char>& before = {})
{
    std::vector<unsigned char> out = {0xFF, 0xD8};
    if (before.empty()) appendJpegSegment(out, 0xE0, jfifApp0());
    else out.insert(out.end(), before.begin(), before.end());
    appendJpegSegment(out, sofMarker, frameHeaderBody(width, height));
    appendJpegSegment(out, 0xDA, {3, 1, 0, 2, 0x11, 3, 0x11, 0, 63, 0});
    out.insert(out.end(), {0x12, 0x34, 0xFF, 0xD9});
    return out;
}

} // namespace pw::test
