/*
 * Resolves a name to a texture and a region of it, then turns that region into a single quad when
 * drawn. load fills the fields from a cached sprite frame or, failing that, from a whole image,
 * and buildQuad reads them together. The texture reference alone decides whether the picture is
 * empty, and draw adds nothing without it.
 */
#include "engine/ui/Picture.h"

#include "engine/core/QuadCorners.h"

#include <utility>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"

namespace pw {

bool Picture::load(const std::string& name)
{
    clear();
    if (name.empty()) return true;
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
        if (!frame->getTexture()) return false;
        _name = name;
        _texture = frame->getTexture();
        _rect = frame->getRect();
        _rotated = frame->isRotated();
        _offset = frame->getOffset();
        _originalSize = frame->getOriginalSize();
        // A frame without a usable original size counts as untrimmed; left at zero, it would make
        // the scales in buildQuad 0 and collapse the quad.
        if (_originalSize.width <= 0.0f || _originalSize.height <= 0.0f) _originalSize = _rect.size;
        return true;
    }
    Texture2D* texture = TextureCache::getInstance().addImage(name);
    if (!texture) return false;
    _name = name;
    _texture = texture;
    _rect = Rect{Vec2::ZERO, texture->getContentSize()};
    _originalSize = _rect.size;
    return true;
}

void Picture::clear()
{
    _name.clear();
    _texture.reset();
    _rect = Rect::ZERO;
    _rotated = false;
    _offset = Vec2::ZERO;
    _originalSize = Size::ZERO;
}

Quad Picture::buildQuad(const Rect& dest, const AffineTransform& nodeToWorld, const Color4B& color) const
{
    float sx = _originalSize.width > 0.0f ? dest.size.width / _originalSize.width : 0.0f;
    float sy = _originalSize.height > 0.0f ? dest.size.height / _originalSize.height : 0.0f;
    float w = _rect.size.width;
    float h = _rect.size.height;
    // A region 60 wide in an original 100 wide, with offset 10, stretched over a dest 200 wide at
    // origin 0, gives sx = 2, x0 = (20 + 10) * 2 = 60 and x1 = 60 + 120 = 180.
    float x0 = ((_originalSize.width - w) * 0.5f + _offset.x) * sx + dest.origin.x;
    float y0 = ((_originalSize.height - h) * 0.5f + _offset.y) * sy + dest.origin.y;
    float x1 = x0 + w * sx;
    float y1 = y0 + h * sy;

    float texW = _texture ? static_cast<float>(_texture->getPixelsWide()) : 1.0f;
    float texH = _texture ? static_cast<float>(_texture->getPixelsHigh()) : 1.0f;
    QuadTexCoords coords = QuadTexCoords::forTextureRect(_rect, _rotated, texW, texH);
    // The colour is premultiplied here to match the blend function draw passes, so the two must
    // change together.
    return makeQuad(Rect{x0, y0, x1 - x0, y1 - y0}, nodeToWorld, premultiplied(color), coords);
}

void Picture::draw(RenderQueue& queue, const Rect& dest, const AffineTransform& nodeToWorld,
                   const Color4B& color) const
{
    if (!_texture || !queue.isDrawing()) return;
    Quad quad = buildQuad(dest, nodeToWorld, color);
    queue.addQuads(_texture.get(), nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1);
}

} // namespace pw
