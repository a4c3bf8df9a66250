/*
 * Keeps a framebuffer whose colour attachment is a texture, and lends it to the current renderer
 * as a drawing target. begin pushes the target and end pops it; render draws only between the two,
 * while newImage pushes and pops for itself. Without a current renderer no GL objects are made,
 * the drawing calls do nothing and newImage returns transparent pixels.
 */
#include "engine/render/RenderTexture.h"

#include <GLES2/gl2.h>

#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Sprite.h"

namespace pw {

RenderTexture* RenderTexture::create(int width, int height)
{
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height)) {
        // Deleted directly, as it has not been handed to autorelease yet; the destructor frees a
        // framebuffer that was already made.
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int width, int height)
{
    if (!Node::init()) return false;
    // At the upper bound the texture takes 8192 x 8192 x 4 bytes, or 256 MiB.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        logWarning("render texture size out of range: " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    _width = width;
    _height = height;
    _designRect = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    setContentSize(Size{static_cast<float>(width), static_cast<float>(height)});
    _texture = Texture2D::createWithSize("", width, height);
    if (GLRenderer::getCurrent()) {
        GLuint texture = 0, framebuffer = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // GL ES 2 samples a texture whose sides are not powers of two only with clamped edges and
        // a filter without mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The null pointer reserves storage without filling it, so the contents are undefined
        // until something clears or draws them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        _texture->setGLName(texture);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        // Colour only: clips are cut by geometry, nothing draws with depth.
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Stored before the status is checked, so the destructor can delete it when init fails.
        _framebuffer = framebuffer;
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            logError("render texture framebuffer incomplete");
            return false;
        }
    }
    _sprite = Sprite::createWithTexture(_texture.get());
    if (_sprite) _sprite->setFlippedY(true);
    return true;
}

RenderTexture::~RenderTexture()
{
    if (GLRenderer::getCurrent()) {
        if (_framebuffer) {
            GLuint fb = _framebuffer;
            glDeleteFramebuffers(1, &fb);
        }
    }
}

void RenderTexture::begin()
{
    GLRenderer* renderer = GLRenderer::getCurrent();
    // A second begin before end is ignored, which keeps one push for each pop.
    if (!renderer || _began) return;
    renderer->pushTarget(_framebuffer, _width, _height, _designRect);
    _began = true;
}

void RenderTexture::beginWithClear(const Color4F& color)
{
    begin();
    // With the target already open, begin changes nothing and this clears what was drawn so far.
    if (GLRenderer* renderer = GLRenderer::getCurrent(); renderer && _began) renderer->clearCurrentTarget(color);
}

void RenderTexture::end()
{
    GLRenderer* renderer = GLRenderer::getCurrent();
    if (!renderer || !_began) return;
    renderer->popTarget();
    _began = false;
}

void RenderTexture::render(Node* node)
{
    GLRenderer* renderer = GLRenderer::getCurrent();
    if (!renderer || !node || !_began) return;
    Node* parent = node->getParent();
    // Starting from the parent's world transform puts the node where it stands in its scene; a
    // node without a parent starts from the identity.
    node->visit(*renderer, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY);
    // Nothing of this node is left waiting in the batch when render returns.
    renderer->flush();
}

// Opens and closes the target itself, so call it outside a begin and end pair; inside one, its end
// would close that pair.
void RenderTexture::clear(const Color4F& color)
{
    beginWithClear(color);
    end();
}

Image RenderTexture::newImage() const
{
    GLRenderer* renderer = GLRenderer::getCurrent();
    if (!renderer) {
        return Image(_width, _height,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0),
                     true);
    }
    // Pushed just for the read, whether or not begin is open, and _began stays as it was.
    renderer->pushTarget(_framebuffer, _width, _height, _designRect);
    Image image = renderer->readPixels(0, 0, _width, _height);
    renderer->popTarget();
    return image;
}

} // namespace pw
