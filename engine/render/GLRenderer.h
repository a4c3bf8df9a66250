// The GL ES 2 renderer: the render queue a windowed run draws into. Consecutive
// quads and triangles that share a texture, program and blend mode go out in one
// draw call; anything else (a state change, a clip, a render target) flushes the
// batch first, so the painter's order of the node tree is kept exactly.
// Textures are premultiplied; files are decoded and uploaded on first use.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/RenderQueue.h"
#include "engine/render/ClipGeometry.h"
#include "engine/render/Image.h"
#include "engine/render/TextureAtlas.h"

namespace pw {

class GLRenderer final : public RenderQueue {
public:
    struct FrameStats {
        unsigned drawCalls = 0;
        unsigned quads = 0;
        unsigned triangles = 0;
    };

    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // The renderer of the current GL context, or null headless.
    static GLRenderer* getCurrent();

    // Needs a current GL context. False when the GL objects cannot be made.
    bool init();
    // The window's drawable size in pixels, which may differ from its size in points.
    void setDrawableSize(int width, int height);
    void setClearColor(const Color4F& color) { _clearColor = color; }

    bool isDrawing() const override { return true; }
    // The design rectangle of the target being drawn: the screen's, or a
    // render target's.
    Rect getViewRect() const override;
    void beginFrame() override;
    void endFrame() override;
    void addQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad* quads,
                  std::size_t count) override;
    void addTriangles(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Vertex* vertices,
                      std::size_t count) override;
    void addCommand(std::function<void()> command) override;
    void flush();
    // Waits until everything drawn so far has reached the target.
    void finish();

    const FrameStats& getLastFrameStats() const { return _lastStats; }
    const FrameStats& getFrameStats() const { return _stats; }

    // Clipping, nestable: draw the stencil between beginClip and
    // beginClipContent, the clipped content before endClip. The stencil's
    // quads and triangles are the clip's shape (its pixels do not count), and
    // what is drawn inside is cut to it; no stencil buffer is used, so the
    // window needs none.
    void beginClip(bool inverted);
    void beginClipContent();
    void endClip();

    // Drawing into a framebuffer object: `designRect` of the design space fills
    // the width x height target.
    void pushTarget(unsigned framebuffer, int width, int height, const Rect& designRect);
    void popTarget();
    void clearCurrentTarget(const Color4F& color);
    // Pixels of the current target (the screen when none), rows from the top.
    Image readPixels(int x, int y, int width, int height);
    // The whole window as last drawn.
    Image readScreen();

    // Uploads a texture's pixels (or decodes its file) if needed; false when it cannot be shown.
    bool ensureUploaded(Texture2D* texture);
    // Frees what a texture that goes away held on the GPU: its own texture or its place on a page.
    void releaseTexture(unsigned glName, int atlasSlot);
    int getAtlasPageCount() const { return _atlas.getPageCount(); }

private:
    struct Target {
        unsigned framebuffer;
        int viewportX, viewportY, viewportW, viewportH;
        Rect designRect;
    };
    struct BatchKey {
        unsigned texture = 0;
        GLProgram* program = nullptr;
        BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
        bool operator==(const BatchKey&) const = default;
    };

    // `opaqueColours`: every vertex colour has alpha 255, so that an opaque
    // picture may go without blending.
    // `area`: of the box around the vertices; only small draws join a batch blended or from a white texel.
    bool prepareBatch(Texture2D* texture, GLProgram* program, const BlendFunc& blend, std::size_t vertices,
                      bool opaqueColours, float area);
    void appendTriangles(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Vertex* vertices,
                         std::size_t count);
    // The polygon cut to the open clips, then drawn.
    void addClipped(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const ClipPolygon& polygon);
    // The screen is cleared once a frame, when the first thing is drawn on it
    // (or the frame ends); a first draw that is one opaque quad of one colour
    // over the whole screen is that clear instead (clearsWith says whether it
    // was taken so).
    void clearScreen(const Color4F& colour);
    void clearIfPending();
    bool clearsWith(const Quad& quad);
    void applyTarget(const Target& target);
    // The screen's target from the view, as a frame starts with it.
    void measureScreen();
    // Blending on; depth, stencil test and culling off.
    void applyDrawingState();
    void uploadPixels(unsigned name, int width, int height, const unsigned char* rgba);
    // A small picture goes on a shared page, a larger one into a texture of its own.
    void storePicture(Texture2D* texture, int width, int height, const unsigned char* rgba);
    bool batchUsesSlot(int slot) const;
    // After a draw: the places it used may change, and those freed meanwhile go.
    void releaseDrawnSlots();

    std::vector<Vertex> _vertices;
    std::vector<std::uint16_t> _indices;
    BatchKey _batch;
    bool _batchOpen = false;
    std::vector<Target> _targets;
    Target _screen{};
    bool _screenMeasured = false;
    int _drawableW = 1280, _drawableH = 720;
    // Clips by geometry (ClipGeometry.h): the open levels, innermost last,
    // and whether a stencil node is being drawn into the last one.
    std::vector<ClipLevel> _clips;
    bool _capturingClip = false;
    std::vector<Vertex> _clipped;
    bool _clearPending = false;
    bool _blending = true;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    unsigned _whiteTexture = 0;
    GLProgram* _defaultProgram = nullptr;
    GLProgram* _colorProgram = nullptr;
    GLProgram* _boundProgram = nullptr;
    float _projection[16] = {};
    std::uint64_t _projectionVersion = 0;
    std::vector<std::pair<GLProgram*, std::uint64_t>> _programProjection;
    std::unordered_set<std::string> _failedTextures;
    TextureAtlas _atlas;
    // Where the quads being added read from on a page (slot < 0: nowhere).
    Texture2D::AtlasPlace _appendPlace;
    // Whether every draw of an unblended batch went so because it is opaque.
    bool _batchBlendFree = true;
    // What the unblended draws of the open batch cover.
    float _batchOpaqueArea = 0.0f;
    // What joined the open batch blended or from a white texel, bounded so that little is blended or fetched for it.
    float _batchJoinedArea = 0.0f;
    std::vector<int> _batchSlots;
    std::vector<int> _deferredReleases;
    Color4F _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    FrameStats _stats;
    FrameStats _lastStats;
    bool _initialized = false;
};

} // namespace pw
