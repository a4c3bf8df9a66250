// A node that shows a rectangle of a texture: from a file, a texture and rect, or
// a sprite frame of a sheet. It sizes itself from the picture even headless, and
// draws one quad with its tint, opacity, flips and shader program.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/core/RenderQueue.h"

namespace pw {

class GLProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    // Null when the picture cannot be loaded (logged once by the texture cache).
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    void setTexture(Texture2D* texture);
    // Loads through the texture cache; false when the file cannot be read.
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture.get(); }
    // In texture pixels, origin at the top-left of the image. Resizes the sprite.
    void setTextureRect(const Rect& rect, bool rotated = false);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // The frame last set, compared by identity by animations.
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return _frame.get() == frame; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // Null uses the renderer's default textured program.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return _program.get(); }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;
    // The quad as it would be drawn, in the sprite's own space (for batching and tests).
    Quad buildQuad(const AffineTransform& nodeToWorld) const;

    ~Sprite() override;

protected:
    Sprite();
    bool init() override;

private:
    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    RefPtr<GLProgram> _program;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offset;        // of the trimmed rect inside the untrimmed size, from the frame
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace pw
