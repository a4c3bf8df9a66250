// The picture a widget shows (an image view, a button state, a panel
// background): a sprite frame or a whole image file, drawn stretched over a
// rectangle of the widget. Widgets draw these themselves instead of holding
// sprite children, so their child lists hold only what a layout put there.
#pragma once

#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/core/RenderQueue.h"

namespace pw {

class SpriteFrame;

class Picture {
public:
    // A sprite frame of that name if one is cached, else an image file through the
    // texture cache. False (logged by the caches) when neither exists; the picture
    // is then empty. An empty name empties it quietly.
    bool load(const std::string& name);
    void clear();

    bool isEmpty() const { return !_texture; }
    const std::string& getName() const { return _name; }
    // The untrimmed size of the picture in points.
    const Size& getSize() const { return _originalSize; }
    Texture2D* getTexture() const { return _texture.get(); }

    // The picture stretched over `dest` (in the widget's space). A trimmed frame
    // keeps its place inside the stretched untrimmed area.
    Quad buildQuad(const Rect& dest, const AffineTransform& nodeToWorld, const Color4B& color) const;
    void draw(RenderQueue& queue, const Rect& dest, const AffineTransform& nodeToWorld, const Color4B& color) const;

private:
    std::string _name;
    RefPtr<Texture2D> _texture;
    Rect _rect;          // in texture pixels, from the top-left
    bool _rotated = false;
    Vec2 _offset;        // of the trimmed centre from the untrimmed centre, y up
    Size _originalSize;
};

} // namespace pw
