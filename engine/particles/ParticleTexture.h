// The picture of a particle effect: a file named by the description (next to the
// description first, then through the search paths) or a PNG embedded in it as
// base64 of gzip or zlib data. Embedded data comes from outside, so every step
// of decoding is bounded and checked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class Texture2D;
struct ParticleDescription;

// Limits on embedded pictures: tools embed small sprites, so anything larger is
// refused rather than decoded.
inline constexpr std::size_t kMaxParticleImageBytes = 4u * 1024u * 1024u;
inline constexpr int kMaxParticleImageSide = 2048;

// The file is tried first, then the embedded data. Null when there is neither
// or both fail; each failure logs one line naming sourceName. A file texture
// belongs to the texture cache; an embedded one is autoreleased, so the caller
// retains what it keeps.
Texture2D* loadParticleTexture(const ParticleDescription& description, const std::string& dirname,
                               const std::string& sourceName);

// The texture held in textureImageData, premultiplied; null (logged) when it
// does not decode to a PNG or JPEG within the limits above.
Texture2D* decodeParticleImageData(std::string_view base64, const std::string& textureKey, const std::string& sourceName);

} // namespace pw
