/*
 * Draws one picture stretched over the node's content size. Loading, resetting and cloning all
 * derive that size from the picture unless _customSize is set, which happens only through
 * setContentSize() or by copying a model that has it.
 */
#include "engine/ui/ImageView.h"

namespace pw {

ImageView* ImageView::create()
{
    auto* view = new ImageView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ImageView* ImageView::create(const std::string& pictureName)
{
    ImageView* view = create();
    if (view) view->loadTexture(pictureName);
    return view;
}

bool ImageView::loadTexture(const std::string& pictureName)
{
    bool loaded = _picture.load(pictureName);
    // Calls Node's version because the override would set _customSize and freeze the size at this
    // picture.
    if (!_customSize) Node::setContentSize(_picture.getSize());
    return loaded;
}

void ImageView::setContentSize(const Size& size)
{
    _customSize = true;
    Node::setContentSize(size);
}

void ImageView::resetSizeToPicture()
{
    _customSize = false;
    Node::setContentSize(_picture.getSize());
}

void ImageView::draw(RenderQueue& queue, const AffineTransform& nodeToWorld)
{
    _picture.draw(queue, Rect{Vec2::ZERO, getContentSize()}, nodeToWorld,
                  Color4B{getDisplayedColor(), getDisplayedOpacity()});
}

Widget* ImageView::createCloneInstance() const
{
    return ImageView::create();
}

void ImageView::copyOwnProperties(const Widget& model)
{
    const auto& view = static_cast<const ImageView&>(model);
    _picture = view._picture;
    _customSize = view._customSize;
    // The picture and the flag must be copied before this point.
    if (!_customSize) Node::setContentSize(_picture.getSize());
}

} // namespace pw
