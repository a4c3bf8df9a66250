/*
 * Both create overloads go through makeOwned, whose frame arrives with one reference held for the
 * caller; create then gives that reference to the release pool.
 */
#include "engine/assets/SpriteFrame.h"

namespace pw {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect)
{
    // A frame made this way is upright and untrimmed: no offset, and the original size is the
    // rectangle's own.
    return create(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize)
{
    SpriteFrame* frame = makeOwned(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::makeOwned(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                    const Size& originalSize)
{
    auto* frame = new SpriteFrame();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    return frame;
}

} // namespace pw
