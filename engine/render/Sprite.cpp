/*
 * Turns a region of a texture into one textured quad and keeps the node's size in step with the
 * picture. The create functions all end in makeSprite, which settles ownership, while the setters
 * fill shared fields: texture, rect, rotation and trim offset. Setting a frame also goes through
 * setTextureRect, so the node is resized in one place. At draw time buildQuad combines those
 * fields with the displayed colour and opacity, and draw queues the result.
 */
#include "engine/render/Sprite.h"

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/core/QuadCorners.h"
#include "engine/render/GLProgram.h"

namespace pw {

namespace {
// Takes ownership of a new sprite: a failed init deletes it and gives null, a successful one
// leaves it autoreleased, so a caller that keeps it must retain it. The new and init calls stay in
// Sprite's own members and their lambdas because both the constructor and init are protected.
template <typename Init>
Sprite* makeSprite(Sprite* sprite, Init&& init)
{
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}
} // namespace

Sprite::Sprite()
{
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Sprite::~Sprite() = default;

bool Sprite::init()
{
    return Node::init();
}

Sprite* Sprite::create()
{
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file)
{
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect{Vec2::ZERO, texture->getContentSize()});
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!texture) return nullptr;
    return makeSprite(new Sprite(), [&](Sprite* s) {
        if (!s->init()) return false;
        s->setTexture(texture);
        s->setTextureRect(rect, rotated);
        return true;
    });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return nullptr;
    return makeSprite(new Sprite(), [&](Sprite* s) {
        if (!s->init()) return false;
        s->setSpriteFrame(frame);
        return true;
    });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logWarning("no sprite frame named " + name);
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// Swaps only the picture. Rect, offset and content size stay as they were, so a texture with
// another layout needs setTextureRect as well, which the file overload calls itself.
void Sprite::setTexture(Texture2D* texture)
{
    _texture = texture;
}

bool Sprite::setTexture(const std::string& file)
{
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    setTexture(texture);
    setTextureRect(Rect{Vec2::ZERO, texture->getContentSize()});
    return true;
}

void Sprite::setTextureRect(const Rect& rect, bool rotated)
{
    setTextureRect(rect, rotated, rect.size);
}

// Clears the trim offset, because a plain rect has none. setSpriteFrame therefore has to store its
// frame's offset after this call; set earlier, it would be lost.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    _rect = rect;
    _rectRotated = rotated;
    _offset = Vec2::ZERO;
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return;
    _frame = frame;
    _texture = frame->getTexture();
    Size original = frame->getOriginalSize();
    // A frame without a positive original size counts as untrimmed, so the node takes the size of
    // the rect.
    if (original.width <= 0.0f || original.height <= 0.0f) original = frame->getRect().size;
    setTextureRect(frame->getRect(), frame->isRotated(), original);
    _offset = frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logWarning("no sprite frame named " + name);
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setGLProgram(GLProgram* program)
{
    _program = program;
}

Quad Sprite::buildQuad(const AffineTransform& nodeToWorld) const
{
    // The trimmed picture sits inside the untrimmed size, moved by the frame offset
    // (measured from the centre, y up).
    const Size& size = getContentSize();
    // The rect's width and height are the drawn size even for a rotated rect; rotation only
    // affects the texture coordinates. With size 100x80, rect 60x40 and offset (5, -10), x runs
    // from 20 + 5 = 25 to 85 and y from 20 - 10 = 10 to 50.
    float w = _rect.size.width;
    float h = _rect.size.height;
    float x0 = (size.width - w) * 0.5f + _offset.x;
    float y0 = (size.height - h) * 0.5f + _offset.y;
    float x1 = x0 + w;
    float y1 = y0 + h;

    float texW = _texture ? static_cast<float>(_texture->getPixelsWide()) : 1.0f;
    float texH = _texture ? static_cast<float>(_texture->getPixelsHigh()) : 1.0f;
    QuadTexCoords coords = QuadTexCoords::forTextureRect(_rect, _rectRotated, texW, texH).flipped(_flippedX, _flippedY);
    // The tint is premultiplied to match the default blend function, which expects premultiplied
    // colour.
    Color4B color = premultiplied(Color4B{getDisplayedColor(), getDisplayedOpacity()});
    return makeQuad(Rect{x0, y0, x1 - x0, y1 - y0}, nodeToWorld, color, coords);
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    if (!_texture || !queue.isDrawing()) return;
    Quad quad = buildQuad(nodeToWorld);
    queue.addQuads(_texture.get(), _program.get(), _blend, &quad, 1);
}

} // namespace pw
