/*
 * Draws the focus outline from eight plain colour layers, four light bars and four dark rims. The
 * layers are made once with no size, and a later fit only moves and resizes them, so nothing shows
 * until the first fit succeeds. The frame must already be a child of some node by then, because
 * the rectangle is measured in its parent's space.
 */
#include "ui/FocusFrame.h"

#include <algorithm>

#include "engine/core/Layer.h"

namespace pw {

namespace {

const Color4B kBarColour{255, 236, 170, 255};
const Color4B kRimColour{20, 20, 24, 200};

// Places the four bars of one ring (thickness `t`) round the rectangle.
void placeRing(const std::array<LayerColor*, 4>& ring, const Rect& r, float t)
{
    // The top and bottom bars take in the corners and the side bars stop short of them. The rim is
    // translucent, so overlapping corners would come out darker.
    const float w = r.size.width + 2 * t;
    ring[0]->setPosition(Vec2{r.getMinX() - t, r.getMaxY()});
    ring[0]->changeWidthAndHeight(w, t);
    ring[1]->setPosition(Vec2{r.getMinX() - t, r.getMinY() - t});
    ring[1]->changeWidthAndHeight(w, t);
    ring[2]->setPosition(Vec2{r.getMinX() - t, r.getMinY()});
    ring[2]->changeWidthAndHeight(t, r.size.height);
    ring[3]->setPosition(Vec2{r.getMaxX(), r.getMinY()});
    ring[3]->changeWidthAndHeight(t, r.size.height);
}

} // namespace

FocusFrame* FocusFrame::create()
{
    auto* frame = new FocusFrame();
    if (!frame->init()) {
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

bool FocusFrame::init()
{
    if (!Node::init()) return false;
    setName("focus");
    setCascadeOpacityEnabled(true);
    for (std::size_t i = 0; i < _bars.size(); ++i) {
        _rims[i] = LayerColor::create(kRimColour, 0, 0);
        _bars[i] = LayerColor::create(kBarColour, 0, 0);
        addChild(_rims[i], 0);
        addChild(_bars[i], 1);
    }
    return true;
}

void FocusFrame::fitAround(const Node* target)
{
    Node* parent = getParent();
    if (!parent || !target) return;
    const Size& size = target->getContentSize();
    // Returning here leaves the bars as the last fit placed them.
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    Vec2 low{1e9f, 1e9f};
    Vec2 high{-1e9f, -1e9f};
    // All four corners are taken, since under rotation or mirroring two opposite ones would not
    // give the full bounds.
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{0, size.height}, Vec2{size.width, size.height}}) {
        const Vec2 p = parent->convertToNodeSpace(target->convertToWorldSpace(corner));
        low = Vec2{std::min(low.x, p.x), std::min(low.y, p.y)};
        high = Vec2{std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // The bars are this node's children, so the parent-space numbers below fit only while its own
    // position is zero.
    setPosition(Vec2{});
    const Rect inner{low.x - kPadding, low.y - kPadding, high.x - low.x + 2 * kPadding,
                     high.y - low.y + 2 * kPadding};
    placeRing(_bars, inner, kThickness);
    // A 100 by 50 target drawn unscaled at the origin gives an inner rectangle from -6 and 112
    // wide; the outer one starts at -10 and is 120 wide.
    const Rect outer{inner.getMinX() - kThickness, inner.getMinY() - kThickness,
                     inner.size.width + 2 * kThickness, inner.size.height + 2 * kThickness};
    placeRing(_rims, outer, kRim);
}

} // namespace pw
