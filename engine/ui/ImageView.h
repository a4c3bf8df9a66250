// A widget that shows one picture (a sprite frame or an image file). It takes
// the picture's size unless it was given a size of its own, in which case the
// picture is stretched over it.
#pragma once

#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace pw {

class ImageView : public Widget {
public:
    static ImageView* create();
    // An image view even when the picture cannot be loaded (logged): it is then empty.
    static ImageView* create(const std::string& pictureName);

    // False when the picture cannot be loaded; the view is then empty.
    bool loadTexture(const std::string& pictureName);
    const std::string& getPictureName() const { return _picture.getName(); }
    const Picture& getPicture() const { return _picture; }

    // A size set from outside sticks; loading a picture then keeps it.
    void setContentSize(const Size& size) override;
    // Back to the picture's own size.
    void resetSizeToPicture();
    bool hasCustomSize() const { return _customSize; }

    void draw(RenderQueue& queue, const AffineTransform& nodeToWorld) override;

protected:
    ImageView() = default;
    Widget* createCloneInstance() const override;
    void copyOwnProperties(const Widget& model) override;

private:
    Picture _picture;
    bool _customSize = false;
};

} // namespace pw
