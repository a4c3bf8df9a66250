// The corners of a textured quad: where a picture's four upright corners are in
// its texture, and the quad placed in the world from a local rectangle. Sprites,
// widget pictures, labels and solid layers all build their quads through here.
#pragma once

#include "engine/core/RenderQueue.h"

namespace pw {

struct TexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

// Texture coordinates of the upright picture's corners, v growing down the image.
struct QuadTexCoords {
    TexCoord bottomLeft{0.0f, 1.0f};
    TexCoord bottomRight{1.0f, 1.0f};
    TexCoord topLeft{0.0f, 0.0f};
    TexCoord topRight{1.0f, 0.0f};

    // `rect` in texture pixels from the image's top-left; a rotated rect holds the
    // picture turned a quarter clockwise (rect.size is the upright size).
    static QuadTexCoords forTextureRect(const Rect& rect, bool rotated, float textureWidth, float textureHeight);
    QuadTexCoords flipped(bool horizontally, bool vertically) const;
};

// `local` placed by the transform; `color` is used as given (premultiply first).
Quad makeQuad(const Rect& local, const AffineTransform& nodeToWorld, const Color4B& color,
              const QuadTexCoords& coords = {});

} // namespace pw
