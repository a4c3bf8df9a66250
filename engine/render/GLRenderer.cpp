#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>

#include "engine/assets/ImageInfo.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/GLProgram.h"

namespace pw {
namespace {

GLRenderer* g_current = nullptr;
// Indices are 16-bit, so one batch holds at most this many vertices.
constexpr std::size_t kMaxBatchVertices = 65532;

void releaseTextureOnGpu(unsigned name)
{
    if (g_current && name != 0) {
        GLuint id = name;
        glDeleteTextures(1, &id);
    }
}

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
    if (!_defaultProgram || !_defaultProgram->isCompiled()) {
        logError("the default shader does not compile");
        return false;
    }
    _initialized = true;
    return true;
}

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
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    glClearStencil(0);
    // The whole window, not only the viewport: letterbox areas must not keep old frames.
    glViewport(0, 0, _drawableW, _drawableH);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    applyTarget(_screen);
    _clipDepth = 0;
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
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glStencilMask(0xFF);
}

void GLRenderer::endFrame()
{
    flush();
    if (_clipDepth != 0) {
        logWarning("a clip was left open at the end of the frame");
        _clipDepth = 0;
        glDisable(GL_STENCIL_TEST);
    }
}

void GLRenderer::applyTarget(const Target& target)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.viewportX, target.viewportY, target.viewportW, target.viewportH);
    setOrtho(_projection, target.designRect);
    ++_projectionVersion;
}

// ---- batching ------------------------------------------------------------------------------

bool GLRenderer::prepareBatch(Texture2D* texture, GLProgram* program, const BlendFunc& blend, std::size_t vertices)
{
    unsigned name = _whiteTexture;
    if (texture) {
        if (!ensureUploaded(texture)) return false;
        name = texture->getGLName();
    }
    GLProgram* chosen = (program && program->ensureCompiled()) ? program : _defaultProgram;
    if (!chosen->ensureCompiled()) return false;
    BatchKey key{name, chosen, blend};
    if (_batchOpen && (!(key == _batch) || _vertices.size() + vertices > kMaxBatchVertices)) flush();
    _batch = key;
    _batchOpen = true;
    return true;
}

void GLRenderer::addQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad* quads,
                          std::size_t count)
{
    for (std::size_t done = 0; done < count;) {
        std::size_t room = std::min(count - done, kMaxBatchVertices / 4);
        if (!prepareBatch(texture, program, blend, room * 4)) return;
        room = std::min(room, (kMaxBatchVertices - _vertices.size()) / 4);
        for (std::size_t i = 0; i < room; ++i) {
            const Quad& q = quads[done + i];
            auto base = static_cast<std::uint16_t>(_vertices.size());
            _vertices.push_back(q.bottomLeft);
            _vertices.push_back(q.bottomRight);
            _vertices.push_back(q.topLeft);
            _vertices.push_back(q.topRight);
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
    for (std::size_t done = 0; done < count;) {
        std::size_t room = std::min(count - done, kMaxBatchVertices - kMaxBatchVertices % 3);
        if (!prepareBatch(texture, program, blend, room)) return;
        room = std::min(room, kMaxBatchVertices - _vertices.size());
        room -= room % 3;
        for (std::size_t i = 0; i < room; ++i) {
            _indices.push_back(static_cast<std::uint16_t>(_vertices.size()));
            _vertices.push_back(vertices[done + i]);
        }
        _stats.triangles += static_cast<unsigned>(room / 3);
        done += room;
    }
}

void GLRenderer::addCommand(std::function<void()> command)
{
    flush();
    if (command) command();
}

void GLRenderer::flush()
{
    if (!_batchOpen || _indices.empty()) {
        _batchOpen = false;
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
    glBlendFunc(_batch.blend.src, _batch.blend.dst);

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
}

// ---- textures -------------------------------------------------------------------------------

void GLRenderer::uploadPixels(unsigned name, int width, int height, const unsigned char* rgba)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

bool GLRenderer::ensureUploaded(Texture2D* texture)
{
    if (texture->hasPixels()) {
        // Pixels made in memory (text, generated pictures): (re)upload them.
        flush();
        unsigned name = texture->getGLName();
        if (name == 0) {
            GLuint id = 0;
            glGenTextures(1, &id);
            name = id;
            texture->setGLName(name);
        }
        int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        std::vector<unsigned char> pixels = texture->takePixels();
        if (pixels.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 && w > 0 && h > 0) {
            uploadPixels(name, w, h, pixels.data());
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
    flush();
    GLuint id = 0;
    glGenTextures(1, &id);
    uploadPixels(id, image.getWidth(), image.getHeight(), image.getData().data());
    texture->setGLName(id);
    return true;
}

// ---- clipping ----------------------------------------------------------------------------------

void GLRenderer::beginClip(bool inverted)
{
    flush();
    ++_clipDepth;
    if (_clipDepth > 8) {
        logWarning("clips nested deeper than the 8 stencil bits; the inner ones clip nothing");
        return;
    }
    GLuint bit = 1u << (_clipDepth - 1);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    // Start this level's bit as "inside" everywhere when inverted, "outside" otherwise.
    glClearStencil(inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_NEVER, inverted ? 0 : static_cast<GLint>(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
}

void GLRenderer::beginClipContent()
{
    flush();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (_clipDepth > 8) return;
    GLuint all = (1u << _clipDepth) - 1;
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(all), all);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GLRenderer::endClip()
{
    flush();
    if (_clipDepth == 0) return;
    --_clipDepth;
    if (_clipDepth == 0) {
        glDisable(GL_STENCIL_TEST);
    } else if (_clipDepth <= 8) {
        GLuint all = (1u << _clipDepth) - 1;
        glStencilFunc(GL_EQUAL, static_cast<GLint>(all), all);
    }
    glStencilMask(0xFF);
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
    if (!_targets.empty()) _targets.pop_back();
    applyTarget(_targets.empty() ? _screen : _targets.back());
}

void GLRenderer::clearCurrentTarget(const Color4F& color)
{
    flush();
    glClearColor(color.r, color.g, color.b, color.a);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
}

Image GLRenderer::readPixels(int x, int y, int width, int height)
{
    flush();
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Image image(width, height, std::move(pixels), true);
    image.flipVertically();
    return image;
}

Image GLRenderer::readScreen()
{
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Image image = readPixels(0, 0, _drawableW, _drawableH);
    applyTarget(_targets.empty() ? _screen : _targets.back());
    return image;
}

} // namespace pw
