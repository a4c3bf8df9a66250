// An off-screen picture the game draws nodes into (the screenshot of a level
// for sharing, a snapshot of a panel). RGBA8 only: clipped nodes draw into it
// as on the screen, their clips cut by geometry. A virtual viewport says which part of the
// design space fills it. Headless it keeps its size and reads back transparent.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"

namespace pw {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // Null when the GL objects cannot be made.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    // The part of the design space drawn into the texture; by default (0, 0) to its size.
    void setVirtualViewport(const Rect& designRect) { _designRect = designRect; }
    const Rect& getVirtualViewport() const { return _designRect; }

    void begin();
    void beginWithClear(const Color4F& color);
    void end();
    // Draws a node (and its subtree) as it stands in its parent into the texture.
    void render(Node* node);
    void clear(const Color4F& color);

    // The texture's pixels, rows from the top.
    Image newImage() const;
    // A sprite showing the texture (flipped, since GL stores it bottom up).
    Sprite* getSprite() const { return _sprite.get(); }
    Texture2D* getTexture() const { return _texture.get(); }

protected:
    RenderTexture() = default;
    bool initWithSize(int width, int height);

private:
    int _width = 0;
    int _height = 0;
    Rect _designRect;
    unsigned _framebuffer = 0;
    bool _began = false;
    RefPtr<Texture2D> _texture;
    RefPtr<Sprite> _sprite;
};

} // namespace pw
