// What a visit of the node tree produces: draw commands in painter's order. The
// base queue only counts visits (touch priority and tests use the order) and drops
// the commands, which is all a headless run needs; the GL renderer derives from it
// and batches consecutive quads that share a texture, program and blend mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace pw {

class GLProgram;
class Texture2D;

// Blend factors as GL numbers, so that this header needs no GL.
struct BlendFunc {
    unsigned src;
    unsigned dst;
    bool operator==(const BlendFunc&) const = default;

    static const BlendFunc ALPHA_PREMULTIPLIED;     // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED; // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                // SRC_ALPHA, ONE
    static const BlendFunc DISABLE;                 // ONE, ZERO
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x0303};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302, 0x0303};
inline constexpr BlendFunc BlendFunc::ADDITIVE{0x0302, 1};
inline constexpr BlendFunc BlendFunc::DISABLE{1, 0};

// One vertex in world (design) space with a premultiplied colour; v grows down
// the image, as pictures are stored.
struct Vertex {
    Vec2 position;
    Color4B color;
    float u = 0.0f;
    float v = 0.0f;
};

struct Quad {
    Vertex bottomLeft;
    Vertex bottomRight;
    Vertex topLeft;
    Vertex topRight;
};

class RenderQueue {
public:
    virtual ~RenderQueue() = default;

    virtual void beginFrame() { _visitCounter = 0; }
    virtual void endFrame() {}
    std::uint64_t nextVisitOrder() { return ++_visitCounter; }
    std::uint64_t getVisitCount() const { return _visitCounter; }
    // Whether commands are drawn at all; nodes may skip building them when not.
    virtual bool isDrawing() const { return false; }
    // The part of the world (design) space that the current target shows:
    // nodes wholly outside it need not be visited. The design size here.
    virtual Rect getViewRect() const;

    // Textured quads; a null texture draws solid colour. A null program is the default one.
    virtual void addQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad* quads,
                          std::size_t count)
    {
        (void)texture, (void)program, (void)blend, (void)quads, (void)count;
    }
    // Triangles (three vertices each), e.g. polygons and stencil shapes.
    virtual void addTriangles(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                              const Vertex* vertices, std::size_t count)
    {
        (void)texture, (void)program, (void)blend, (void)vertices, (void)count;
    }
    // A state change (stencil, viewport) that must happen between draws, in order.
    virtual void addCommand(std::function<void()> command) { (void)command; }

    // A solid rectangle in local space, placed by the node-to-world transform.
    void addColorQuad(const Rect& local, const AffineTransform& nodeToWorld, const Color4B& color);

private:
    std::uint64_t _visitCounter = 0;
};

// Premultiplies a colour by its own alpha, as the renderer's blending expects.
constexpr Color4B premultiplied(const Color4B& c)
{
    return {static_cast<std::uint8_t>(c.r * c.a / 255), static_cast<std::uint8_t>(c.g * c.a / 255),
            static_cast<std::uint8_t>(c.b * c.a / 255), c.a};
}

} // namespace pw
