// One picture inside a texture: the rectangle a sprite shows, as a sprite
// sheet describes it. Sprites compare frames by identity, so a cached frame is
// the same object for as long as it is cached.
#pragma once

#include "engine/assets/Texture2D.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace pw {

class SpriteFrame : public Ref {
public:
    // Autoreleased; main thread. The rectangle is in texture pixels measured
    // from the texture's top-left corner, as sheets write it. A rotated frame
    // lies turned 90° clockwise in the texture, so it covers rect.height wide
    // by rect.width high there; rect.size is always the upright size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    // How far the trimmed picture's centre sits from the untrimmed one's, in
    // pixels, y up.
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    // The size before the packer trimmed transparent borders.
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

private:
    friend class SpriteFrameCache;
    SpriteFrame() = default;
    // Holds one reference for the caller; caches use it to own frames outright
    // without waiting for the release pool.
    static SpriteFrame* makeOwned(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize);

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace pw
