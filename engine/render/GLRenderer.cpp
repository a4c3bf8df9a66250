#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "engine/assets/ImageInfo.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/ClipGeometry.h"
#include "engine/render/GLProgram.h"

namespace pw {
namespace {

// Set by init and cleared by the destructor; the texture release hook has no renderer argument and
// relies on it.
GLRenderer* g_current = nullptr;
// Indices are 16-bit, so one batch holds at most this many vertices.
constexpr std::size_t kMaxBatchVertices = 65532;

// Every alpha 255. Most pictures with transparency show it in their first
// rows, so the scan of those stops early.
bool isOpaquePicture(const unsigned char* rgba, std::size_t bytes)
{
    for (std::size_t i = 3; i < bytes; i += 4) {
        if (rgba[i] != 255) return false;
    }
    return bytes >= 4;
}

void releaseTextureOnGpu(unsigned name, int atlasSlot)
{
    if (g_current) g_current->releaseTexture(name, atlasSlot);
}

// Texture coordinates of a picture on a shared page, from the picture's 0..1 to the page's.
void mapToPage(Vertex* vertices, std::size_t count, const Texture2D::AtlasPlace& place)
{
    if (place.slot < 0) return;
    for (std::size_t i = 0; i < count; ++i) {
        vertices[i].u = place.u0 + vertices[i].u * place.uScale;
        vertices[i].v = place.v0 + vertices[i].v * place.vScale;
    }
}

// Fills a column-major matrix that maps the rectangle to -1..1 on both axes. With origin x 100 and
// width 800, m[0] is 0.0025 and m[12] is -1.25, so x 100 gives -1 and x 900 gives 1. An empty side
// counts as 1 to avoid dividing by zero.
void setOrtho(float m[16], const Rect& r)
{
    std::fill(m, m + 16, 0.0f);
    float w = r.size.width > 0.0f ? r.size.width : 1.0f;
    float h = r.size.height > 0.0f ? r.size.height : 1.0f;
    m[0] = 2.0f / w;
    m[5] = 2.0f / h;
    m[10] = -1.0f;
    m[12] = -(2.0f * r.origin.x + w) / w;
    m[13] = -(2.0f * r.origin.y + h) / h;
    m[15] = 1.0f;
}

} // namespace

GLRenderer::GLRenderer()
{
    // Room for 1024 quads, at 4 vertices and 6 indices each, before the vectors have to grow.
    _vertices.reserve(4096);
    _indices.reserve(6144);
}

GLRenderer::~GLRenderer()
{
    if (_initialized) {
        GLuint buffers[2] = {_vertexBuffer, _indexBuffer};
        glDeleteBuffers(2, buffers);
        GLuint white = _whiteTexture;
        glDeleteTextures(1, &white);
    }
    if (g_current == this) {
        g_current = nullptr;
        GLProgram::setGLAvailable(false);
        setMaxTextureSide(0);
    }
}

GLRenderer* GLRenderer::getCurrent()
{
    return g_current;
}

bool GLRenderer::init()
{
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    _vertexBuffer = buffers[0];
    _indexBuffer = buffers[1];
    GLuint white = 0;
    glGenTextures(1, &white);
    _whiteTexture = white;
    const unsigned char pixel[4] = {255, 255, 255, 255};
    uploadPixels(_whiteTexture, 1, 1, pixel);
    if (glGetError() != GL_NO_ERROR || _vertexBuffer == 0 || _whiteTexture == 0) {
        logError("cannot create the renderer's GL objects");
        return false;
    }
    g_current = this;
    GLint maxTextureSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide);
    setMaxTextureSide(maxTextureSide);
    GLProgram::setGLAvailable(true);
    Texture2D::setGpuReleaseHook(releaseTextureOnGpu);
    _defaultProgram = GLProgramCache::getInstance().getProgram(GLProgramCache::kPositionTextureColor);
    _colorProgram = GLProgramCache::getInstance().getProgram(GLProgramCache::kPositionColor);
    if (!_defaultProgram || !_defaultProgram->isCompiled()) {
        logError("the default shader does not compile");
        return false;
    }
    _initialized = true;
    return true;
}

// A zero or negative size is ignored and the last usable one stays.
void GLRenderer::setDrawableSize(int width, int height)
{
    if (width > 0 && height > 0) {
        _drawableW = width;
        _drawableH = height;
    }
}

// ---- frames -----------------------------------------------------------------------------

void GLRenderer::beginFrame()
{
    RenderQueue::beginFrame();
    _lastStats = _stats;
    _stats = {};
    measureScreen();
    _targets.clear();
    // Programs may have come and gone since the last frame; forget what was bound.
    _boundProgram = nullptr;
    _programProjection.clear();
    applyTarget(_screen);
    applyDrawingState();
    _clips.clear();
    _capturingClip = false;
    // The clear waits for the first draw: a first draw that fills the screen
    // with one opaque colour becomes the clear itself.
    _clearPending = true;
}

void GLRenderer::clearScreen(const Color4F& colour)
{
    _clearPending = false;
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    const bool letterboxed = _screen.viewportX != 0 || _screen.viewportY != 0 || _screen.viewportW != _drawableW ||
                             _screen.viewportH != _drawableH;
    if (letterboxed) {
        // The window outside the viewport is cleared with the default colour
        // every frame: letterbox areas must not keep old frames.
        glViewport(0, 0, _drawableW, _drawableH);
        glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(_screen.viewportX, _screen.viewportY, _screen.viewportW, _screen.viewportH);
        glClearColor(colour.r, colour.g, colour.b, colour.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        applyTarget(_screen);
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
}

void GLRenderer::clearIfPending()
{
    // Only the screen's clear waits; a render target is cleared when it begins.
    if (_clearPending && _targets.empty()) clearScreen(_clearColor);
}

bool GLRenderer::clearsWith(const Quad& quad)
{
    if (!_clearPending || !_targets.empty() || !_clips.empty() || _capturingClip) return false;
    const Vertex* corners[] = {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight};
    const Color4B& colour = quad.bottomLeft.color;
    float minX = corners[0]->position.x, maxX = minX, minY = corners[0]->position.y, maxY = minY;
    for (const Vertex* v : corners) {
        if (!(v->color == colour)) return false;
        minX = std::min(minX, v->position.x);
        maxX = std::max(maxX, v->position.x);
        minY = std::min(minY, v->position.y);
        maxY = std::max(maxY, v->position.y);
    }
    if (colour.a != 255) return false;
    // Axis-aligned: each corner on the box's outline in both directions.
    for (const Vertex* v : corners) {
        const bool onX = v->position.x == minX || v->position.x == maxX;
        const bool onY = v->position.y == minY || v->position.y == maxY;
        if (!onX || !onY) return false;
    }
    const Rect view = _screen.designRect;
    if (minX > view.getMinX() || minY > view.getMinY() || maxX < view.getMaxX() || maxY < view.getMaxY()) return false;
    clearScreen(Color4F{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f});
    return true;
}

Rect GLRenderer::getViewRect() const
{
    if (!_targets.empty()) return _targets.back().designRect;
    return _screenMeasured ? _screen.designRect : RenderQueue::getViewRect();
}

void GLRenderer::measureScreen()
{
    const View& view = Director::getInstance()->getView();
    Rect viewport = view.getViewportRect();
    Size frame = view.getFrameSize();
    float sx = frame.width > 0 ? static_cast<float>(_drawableW) / frame.width : 1.0f;
    float sy = frame.height > 0 ? static_cast<float>(_drawableH) / frame.height : 1.0f;
    _screen = Target{0,
                     static_cast<int>(viewport.origin.x * sx), static_cast<int>(viewport.origin.y * sy),
                     static_cast<int>(viewport.size.width * sx), static_cast<int>(viewport.size.height * sy),
                     Rect{Vec2::ZERO, view.getDesignResolutionSize()}};
    _screenMeasured = true;
}

void GLRenderer::applyDrawingState()
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    _blending = true;
}

void GLRenderer::endFrame()
{
    clearIfPending();
    flush();
    if (!_clips.empty() || _capturingClip) {
        logWarning("a clip was left open at the end of the frame");
        _clips.clear();
        _capturingClip = false;
    }
}

void GLRenderer::applyTarget(const Target& target)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.viewportX, target.viewportY, target.viewportW, target.viewportH);
    setOrtho(_projection, target.designRect);
    // Tells flush that the projection held by each program is out of date.
    ++_projectionVersion;
}

// ---- batching ------------------------------------------------------------------------------

namespace {

// Opaque draws covering more than this (design units squared, a sixteenth of
// the screen) keep drawing unblended, and solid colours without a texture.
constexpr float kJoiningArea = 1280.0f * 720.0f / 16.0f;

// The area of the box around the vertices, in design units squared.
float boundingArea(const Vertex* vertices, std::size_t count)
{
    if (count == 0) return 0.0f;
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    return (maxX - minX) * (maxY - minY);
}

// Blends under which an opaque source gives the same pixel as no blending.
bool keepsOpaqueSource(const BlendFunc& blend)
{
    return blend == BlendFunc::ALPHA_PREMULTIPLIED || blend == BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

} // namespace

bool GLRenderer::prepareBatch(Texture2D* texture, GLProgram* program, const BlendFunc& blend, std::size_t vertices,
                              bool opaqueColours, float area)
{
    clearIfPending();
    unsigned name = _whiteTexture;
    bool opaqueTexture = true;
    if (texture) {
        if (!ensureUploaded(texture)) return false;
        name = texture->getGLName();
        opaqueTexture = texture->isOpaque();
    }
    GLProgram* chosen = (program && program->ensureCompiled()) ? program : _defaultProgram;
    if (!chosen->ensureCompiled()) return false;
    const bool room = _vertices.size() + vertices <= kMaxBatchVertices;
    _appendPlace = texture ? texture->getAtlasPlace() : Texture2D::AtlasPlace{};
    float whiteU = 0.0f, whiteV = 0.0f;
    float joined = 0.0f; // what this draw adds to the area drawn otherwise than on its own
    if (!texture && chosen == _defaultProgram) {
        if (_batchOpen && room && _batchJoinedArea + area <= kJoiningArea && _batch.program == _defaultProgram &&
            _atlas.whiteTexelOf(_batch.texture, whiteU, whiteV)) {
            // A small solid colour drawn after pictures of a shared page joins
            // them, from the page's white texel: the same colour, one call
            // fewer. A large one keeps the colour program, which reads no texture.
            name = _batch.texture;
            _appendPlace = Texture2D::AtlasPlace{0, whiteU, whiteV, 0.0f, 0.0f};
            joined = area;
        } else if (_colorProgram && _colorProgram->ensureCompiled()) {
            // Otherwise it needs no texture: the colour program is the same
            // picture at less cost.
            chosen = _colorProgram;
        }
    }
    // Opaque over anything is the same picture with blending or without, and
    // without it a software rasterizer fills the pixels several times faster.
    BlendFunc effective = blend;
    const bool blendFree = opaqueColours && opaqueTexture && chosen->keepsOpacity() && keepsOpaqueSource(blend);
    if (blendFree) effective = BlendFunc::DISABLE;
    // Opaque and blended draws of one texture may share a call, all blended:
    // the same pixels. Only while what is so joined stays small, as blending
    // a large area costs a software rasterizer more than the call saved.
    if (_batchOpen && room && _batch.texture == name && _batch.program == chosen && !(effective == _batch.blend)) {
        if (blendFree && _batch.blend == blend && _batchJoinedArea + area <= kJoiningArea) {
            effective = blend; // joins the blended draws before it
            joined = area;
        } else if (_batch.blend == BlendFunc::DISABLE && _batchBlendFree && keepsOpaqueSource(effective) &&
                   _batchJoinedArea + _batchOpaqueArea <= kJoiningArea) {
            _batch.blend = effective; // the opaque draws before it blend to the same pixels
            joined = _batchOpaqueArea;
        }
    }
    BatchKey key{name, chosen, effective};
    if (_batchOpen && (!(key == _batch) || !room)) {
        flush();
        _batchBlendFree = true;
        _batchOpaqueArea = _batchJoinedArea = 0.0f;
        joined = 0.0f;
    } else if (!_batchOpen) {
        _batchBlendFree = true;
        _batchOpaqueArea = _batchJoinedArea = 0.0f;
        joined = 0.0f;
    }
    _batchJoinedArea += joined;
    if (effective == BlendFunc::DISABLE) _batchOpaqueArea += area;
    _batchBlendFree = _batchBlendFree && (effective == BlendFunc::DISABLE ? blendFree : true);
    _batch = key;
    _batchOpen = true;
    if (_appendPlace.slot >= 0 && texture) _batchSlots.push_back(_appendPlace.slot);
    return true;
}

namespace {

bool allOpaque(const Vertex* vertices, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (vertices[i].color.a != 255) return false;
    }
    return true;
}

// Nothing shows of a draw whose colours are all zero (premultiplied, so
// transparent) when the program multiplies by them and the blend keeps the
// destination where the source is zero; anything else may still change it.
bool drawsNothing(const Vertex* vertices, std::size_t count, const BlendFunc& blend, const GLProgram* program)
{
    if (program && !program->keepsOpacity()) return false;
    if (blend.dst != GL_ONE && blend.dst != GL_ONE_MINUS_SRC_ALPHA && blend.dst != GL_ONE_MINUS_SRC_COLOR) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const Color4B& c = vertices[i].color;
        if (c.r != 0 || c.g != 0 || c.b != 0 || c.a != 0) return false;
    }
    return true;
}

ClipPolygon polygonOf(const Quad& q)
{
    return ClipPolygon{q.bottomLeft, q.bottomRight, q.topRight, q.topLeft};
}

} // namespace

void GLRenderer::addQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad* quads,
                          std::size_t count)
{
    if (count == 0) return;
    if (_capturingClip) {
        for (std::size_t i = 0; i < count; ++i) _clips.back().pieces.push_back(polygonOf(quads[i]));
        return;
    }
    const auto* vertices = reinterpret_cast<const Vertex*>(quads);
    static_assert(sizeof(Quad) == 4 * sizeof(Vertex));
    if (drawsNothing(vertices, count * 4, blend, program)) return;
    if (count == 1 && !texture && (!program || program == _defaultProgram) && blend == BlendFunc::ALPHA_PREMULTIPLIED &&
        clearsWith(quads[0])) {
        return;
    }
    if (!_clips.empty()) {
        for (std::size_t i = 0; i < count; ++i) addClipped(texture, program, blend, polygonOf(quads[i]));
        return;
    }
    const bool opaque = allOpaque(vertices, count * 4);
    for (std::size_t done = 0; done < count;) {
        std::size_t room = std::min(count - done, kMaxBatchVertices / 4);
        if (!prepareBatch(texture, program, blend, room * 4, opaque, boundingArea(vertices + done * 4, room * 4))) return;
        room = std::min(room, (kMaxBatchVertices - _vertices.size()) / 4);
        for (std::size_t i = 0; i < room; ++i) {
            const Quad& q = quads[done + i];
            auto base = static_cast<std::uint16_t>(_vertices.size());
            _vertices.push_back(q.bottomLeft);
            _vertices.push_back(q.bottomRight);
            _vertices.push_back(q.topLeft);
            _vertices.push_back(q.topRight);
            mapToPage(&_vertices[base], 4, _appendPlace);
            const std::uint16_t idx[6] = {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                          static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 1),
                                          static_cast<std::uint16_t>(base + 3)};
            _indices.insert(_indices.end(), idx, idx + 6);
        }
        _stats.quads += static_cast<unsigned>(room);
        done += room;
    }
}

void GLRenderer::addTriangles(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                              const Vertex* vertices, std::size_t count)
{
    count -= count % 3;
    if (count == 0) return;
    if (_capturingClip) {
        for (std::size_t i = 0; i < count; i += 3) {
            _clips.back().pieces.push_back(ClipPolygon{vertices[i], vertices[i + 1], vertices[i + 2]});
        }
        return;
    }
    if (drawsNothing(vertices, count, blend, program)) return;
    if (!_clips.empty()) {
        for (std::size_t i = 0; i < count; i += 3) {
            addClipped(texture, program, blend, ClipPolygon{vertices[i], vertices[i + 1], vertices[i + 2]});
        }
        return;
    }
    appendTriangles(texture, program, blend, vertices, count);
}

void GLRenderer::appendTriangles(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Vertex* vertices,
                                 std::size_t count)
{
    const bool opaque = allOpaque(vertices, count);
    for (std::size_t done = 0; done < count;) {
        std::size_t room = std::min(count - done, kMaxBatchVertices - kMaxBatchVertices % 3);
        if (!prepareBatch(texture, program, blend, room, opaque, boundingArea(vertices + done, room))) return;
        room = std::min(room, kMaxBatchVertices - _vertices.size());
        room -= room % 3;
        const std::size_t first = _vertices.size();
        for (std::size_t i = 0; i < room; ++i) {
            _indices.push_back(static_cast<std::uint16_t>(_vertices.size()));
            _vertices.push_back(vertices[done + i]);
        }
        mapToPage(_vertices.data() + first, room, _appendPlace);
        _stats.triangles += static_cast<unsigned>(room / 3);
        done += room;
    }
}

void GLRenderer::addClipped(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const ClipPolygon& polygon)
{
    _clipped.clear();
    for (const ClipPolygon& part : clipToLevels(polygon, _clips)) {
        for (std::size_t i = 1; i + 1 < part.size(); ++i) {
            _clipped.push_back(part[0]);
            _clipped.push_back(part[i]);
            _clipped.push_back(part[i + 1]);
        }
    }
    if (!_clipped.empty()) appendTriangles(texture, program, blend, _clipped.data(), _clipped.size());
}

void GLRenderer::addCommand(std::function<void()> command)
{
    clearIfPending();
    flush();
    if (command) command();
}

void GLRenderer::flush()
{
    if (!_batchOpen || _indices.empty()) {
        _batchOpen = false;
        releaseDrawnSlots();
        return;
    }
    GLProgram* program = _batch.program;
    if (program != _boundProgram) {
        program->use();
        _boundProgram = program;
    }
    // Each program learns the projection once per change.
    auto it = std::find_if(_programProjection.begin(), _programProjection.end(),
                           [program](const auto& entry) { return entry.first == program; });
    if (it == _programProjection.end()) {
        _programProjection.emplace_back(program, 0);
        it = _programProjection.end() - 1;
    }
    if (it->second != _projectionVersion) {
        program->setProjection(_projection);
        it->second = _projectionVersion;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _batch.texture);
    if (_batch.blend == BlendFunc::DISABLE) {
        if (_blending) glDisable(GL_BLEND);
        _blending = false;
    } else {
        if (!_blending) glEnable(GL_BLEND);
        _blending = true;
        glBlendFunc(_batch.blend.src, _batch.blend.dst);
    }

    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint16_t)),
                 _indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++_stats.drawCalls;
    _vertices.clear();
    _indices.clear();
    _batchOpen = false;
    releaseDrawnSlots();
}

void GLRenderer::finish()
{
    flush();
    glFinish();
}

// ---- textures -------------------------------------------------------------------------------

void GLRenderer::uploadPixels(unsigned name, int width, int height, const unsigned char* rgba)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // the texture would be incomplete. GL ES 2 also needs clamped edges for sizes that are not
    // powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

bool GLRenderer::batchUsesSlot(int slot) const
{
    return slot >= 0 && std::find(_batchSlots.begin(), _batchSlots.end(), slot) != _batchSlots.end();
}

void GLRenderer::storePicture(Texture2D* texture, int width, int height, const unsigned char* rgba)
{
    const bool fits = TextureAtlas::fits(width, height);
    // The draws waiting in the batch must see the pixels they were given: a
    // texture of their own or a place on a page they use is only changed
    // after they are drawn. A new place on a page needs no flush.
    if (!fits || (texture->getGLName() != 0 &&
                  (!texture->isInAtlas() || batchUsesSlot(texture->getAtlasPlace().slot)))) {
        flush();
    }
    const unsigned ownName = texture->isInAtlas() ? 0 : texture->getGLName();
    if (fits && _atlas.place(texture, width, height, rgba)) {
        if (ownName != 0) {
            GLuint id = ownName;
            glDeleteTextures(1, &id);
        }
    } else {
        // Too large for a page (or no page could be made): a texture of its own.
        flush();
        if (texture->isInAtlas()) {
            _atlas.release(texture->getAtlasPlace().slot);
            texture->setAtlasPlace({});
            texture->setGLName(0);
        }
        if (texture->getGLName() == 0) {
            GLuint id = 0;
            glGenTextures(1, &id);
            texture->setGLName(id);
        }
        uploadPixels(texture->getGLName(), width, height, rgba);
    }
    texture->setOpaque(isOpaquePicture(rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4));
}

void GLRenderer::releaseTexture(unsigned glName, int atlasSlot)
{
    if (atlasSlot >= 0) {
        // A place the waiting batch still draws from is freed once it is drawn.
        if (batchUsesSlot(atlasSlot)) {
            _deferredReleases.push_back(atlasSlot);
        } else {
            _atlas.release(atlasSlot);
        }
    } else if (glName != 0) {
        GLuint id = glName;
        glDeleteTextures(1, &id);
    }
}

void GLRenderer::releaseDrawnSlots()
{
    _batchSlots.clear();
    for (int slot : _deferredReleases) _atlas.release(slot);
    _deferredReleases.clear();
}

bool GLRenderer::ensureUploaded(Texture2D* texture)
{
    if (texture->hasPixels()) {
        // Pixels made in memory (text, generated pictures): (re)upload them.
        int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        std::vector<unsigned char> pixels = texture->takePixels();
        if (pixels.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 && w > 0 && h > 0) {
            storePicture(texture, w, h, pixels.data());
        } else if (texture->getGLName() == 0) {
            flush();
            GLuint id = 0;
            glGenTextures(1, &id);
            texture->setGLName(id);
        }
        return true;
    }
    if (texture->isUploaded()) return true;
    const std::string& path = texture->getPath();
    if (path.empty() || _failedTextures.count(path)) return false;
    Image image;
    if (!image.initWithImageFile(path)) {
        _failedTextures.insert(path); // logged once by the decoder; not retried every frame
        return false;
    }
    image.premultiplyAlpha();
    storePicture(texture, image.getWidth(), image.getHeight(), image.getData().data());
    return true;
}

// ---- clipping ----------------------------------------------------------------------------------

void GLRenderer::beginClip(bool inverted)
{
    // What the stencil node draws from here on is kept as the clip's shape.
    _clips.push_back(ClipLevel{{}, inverted});
    _capturingClip = true;
}

void GLRenderer::beginClipContent()
{
    _capturingClip = false;
}

void GLRenderer::endClip()
{
    if (!_clips.empty()) _clips.pop_back();
    _capturingClip = false;
}

// ---- render targets ------------------------------------------------------------------------------

void GLRenderer::pushTarget(unsigned framebuffer, int width, int height, const Rect& designRect)
{
    flush();
    // A target may be drawn before the first frame (a picture taken while a
    // run draws none of its frames): the drawing state and the screen to
    // come back to must not wait for that frame.
    if (!_screenMeasured) measureScreen();
    if (_targets.empty()) applyDrawingState();
    _targets.push_back(Target{framebuffer, 0, 0, width, height, designRect});
    applyTarget(_targets.back());
}

void GLRenderer::popTarget()
{
    flush();
    // With no pushed target left, or one pop too many, drawing goes back to the screen.
    if (!_targets.empty()) _targets.pop_back();
    applyTarget(_targets.empty() ? _screen : _targets.back());
}

void GLRenderer::clearCurrentTarget(const Color4F& color)
{
    flush();
    if (_targets.empty()) _clearPending = false;
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
}

// Reads from the framebuffer bound now, in pixels counted from its bottom left corner; an empty
// size gives an empty image.
Image GLRenderer::readPixels(int x, int y, int width, int height)
{
    flush();
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Image image(width, height, std::move(pixels), true);
    // GL delivers the bottom row first, while the image wants the top row first.
    image.flipVertically();
    return image;
}

Image GLRenderer::readScreen()
{
    if (_targets.empty()) clearIfPending();
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Image image = readPixels(0, 0, _drawableW, _drawableH);
    applyTarget(_targets.empty() ? _screen : _targets.back());
    return image;
}

} // namespace pw


