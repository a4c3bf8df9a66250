/*
 * Keeps a row of items and one scroll offset, and turns touches, flings and timed scrolls into
 * changes of that offset. Touches arrive through the onTouch handlers, or through
 * interceptTouchEvent when a widget in a row claimed them, and become dragBy calls; update drives
 * flings, timed scrolls and spring backs. These paths meet in applyOffset, which stores the
 * offset, has doLayout place the items and then fires the events. Letting go passes from drag to
 * motion in endDrag, and a new drag stops motion first, so the two do not compete. _items holds
 * the order of the rows as raw pointers beside the child list that owns them, so both must change
 * together.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/Touch.h"
#include "engine/ui/NodeCloner.h"

namespace pw {

namespace {
// Slack for the tests at the ends, since offsets carry rounding: with a maximum of 100, an offset
// of 99.995 counts as arrived.
constexpr float kEdgeEpsilon = 0.01f;
constexpr float kBounceBackTime = 0.3f;
constexpr float kInertiaDecay = 4.0f;      // per second: the fling slows by e^-4 each second
// A release slower than this starts no fling, and a running fling stops below it. A fling of 400
// decays to 40 after about 0.58 seconds.
constexpr float kMinFlingSpeed = 40.0f;    // points per second
constexpr float kMaxFlingSpeed = 5000.0f;
constexpr double kVelocityWindow = 0.1;    // seconds of drag samples that make the fling

// Time counted in frames, not read from a wall clock: samples taken in one frame share a time, and
// at 60 frames per second 6 frames make 0.1 seconds.
double nowSeconds()
{
    Director* director = Director::getInstance();
    return static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
}

float sign(float v)
{
    // Zero and NaN both give 0, which applyOffset takes as heading for neither end.
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}
} // namespace

ListView::ListView()
{
    setClippingEnabled(true);
}

ListView::~ListView() = default;

ListView* ListView::create()
{
    auto* list = new ListView();
    if (!list->init()) {
        // Deleted directly, because the object joins the autorelease pool only after init has
        // succeeded.
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool ListView::init()
{
    if (!Layout::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ListView::setDirection(Direction direction)
{
    // Setting the same direction again keeps the scroll position; a real change goes back to the
    // start, since an offset along one axis means nothing on the other.
    if (direction == _direction) return;
    _direction = direction;
    _offset = 0.0f;
    doLayout();
}

void ListView::setGravity(Gravity gravity)
{
    _gravity = gravity;
    doLayout();
}

void ListView::setItemsMargin(float margin)
{
    // A NaN or infinite margin would spread through the running cursor into the positions of the
    // later items. Negative margins pass and make the items overlap.
    _itemsMargin = std::isfinite(margin) ? margin : 0.0f;
    doLayout();
}

void ListView::setContentSize(const Size& size)
{
    // The base stores the size first, because doLayout reads it back for the view length and the
    // placing.
    Layout::setContentSize(size);
    doLayout();
}

// ---- items --------------------------------------------------------------------------

void ListView::setItemModel(Node* model)
{
    _model = model;
}

void ListView::pushBackDefaultItem()
{
    insertDefaultItem(_items.size());
}

void ListView::insertDefaultItem(std::size_t index)
{
    if (!_model) {
        logWarning("list view " + getName() + " has no item model to copy");
        return;
    }
    // The copy is made at this moment, so later changes to the model show only in rows added
    // afterwards. A null copy is dropped by insertCustomItem.
    insertCustomItem(cloneNode(_model.get()), index);
}

void ListView::pushBackCustomItem(Node* item)
{
    insertCustomItem(item, _items.size());
}

void ListView::insertCustomItem(Node* item, std::size_t index)
{
    if (!item) return;
    if (item->getParent()) {
        logWarning("list view " + getName() + ": item " + item->getName() + " already has a parent");
        return;
    }
    // An index past the end appends: with 3 items, index 10 becomes 3.
    index = std::min(index, _items.size());
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    // The place in _items sets the order along the list, while the item's own z order sets when it
    // is drawn; the two are independent.
    addChild(item, item->getLocalZOrder());
    doLayout();
}

void ListView::removeItem(std::size_t index)
{
    // Goes through the overridden removeChild, which keeps _items and the child list in step and
    // lays out again. An index out of range does nothing.
    if (index < _items.size()) removeChild(_items[index], true);
}

void ListView::removeLastItem()
{
    if (!_items.empty()) removeItem(_items.size() - 1);
}

void ListView::removeAllItems()
{
    while (!_items.empty()) {
        Node* item = _items.back();
        _items.pop_back();
        // Calls the base version so that the layout runs once at the end, not once per row. The
        // pointer leaves _items first, as the base call may release the item. Children that are
        // not items stay.
        Layout::removeChild(item, true);
    }
    doLayout();
}

void ListView::removeChild(Node* child, bool cleanup)
{
    auto it = std::find(_items.begin(), _items.end(), child);
    bool wasItem = it != _items.end();
    // Erased before the base call, which may free the child and would leave a dangling pointer in
    // _items. The result of the search is kept in wasItem because the erase invalidates the
    // iterator.
    if (wasItem) _items.erase(it);
    Layout::removeChild(child, cleanup);
    if (wasItem) doLayout();
}

Node* ListView::getItem(std::size_t index) const
{
    return index < _items.size() ? _items[index] : nullptr;
}

std::size_t ListView::getIndex(const Node* item) const
{
    auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? kNoIndex : static_cast<std::size_t>(it - _items.begin());
}

// ---- layout ---------------------------------------------------------------------------

float ListView::getViewLength() const
{
    return isVertical() ? getContentSize().height : getContentSize().width;
}

// Works in two passes: the first adds up the lengths to get _maxOffset, the second places the
// items. Three rows 50 high with a margin of 10 are 170 long, so a view of 100 gives a maximum of
// 70. A list shorter than its view gets 0 and cannot scroll.
void ListView::doLayout()
{
    const Size& view = getContentSize();
    const bool vertical = isVertical();
    float length = 0.0f;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        const Node* item = _items[i];
        length += vertical ? item->getContentSize().height * std::fabs(item->getScaleY())
                           : item->getContentSize().width * std::fabs(item->getScaleX());
        if (i > 0) length += _itemsMargin;
    }
    _maxOffset = std::max(0.0f, length - getViewLength());
    // Clamped only at rest: during a drag or a spring back the offset may lie past an end, and
    // clamping would snap the stretch away.
    if (!isDragging() && !isAutoScrolling()) _offset = std::clamp(_offset, 0.0f, _maxOffset);

    float cursor = 0.0f; // from the start of the list, along the scroll axis
    for (Node* item : _items) {
        float w = item->getContentSize().width * std::fabs(item->getScaleX());
        float h = item->getContentSize().height * std::fabs(item->getScaleY());
        const Vec2& anchor = item->getAnchorPoint();
        float left, bottom;
        if (vertical) {
            // The y axis points up, so rows are measured down from the top of the view. With the
            // 100 high view and 50 high rows, row 0 at offset 0 has its bottom at 50; the third
            // row (cursor 120) at offset 70 has its bottom at 0.
            bottom = view.height + _offset - cursor - h;
            switch (_gravity) {
            case Gravity::LEFT: left = 0.0f; break;
            case Gravity::RIGHT: left = view.width - w; break;
            default: left = (view.width - w) * 0.5f; break;
            }
            cursor += h + _itemsMargin;
        } else {
            left = cursor - _offset;
            switch (_gravity) {
            case Gravity::TOP: bottom = view.height - h; break;
            case Gravity::BOTTOM: bottom = 0.0f; break;
            default: bottom = (view.height - h) * 0.5f; break;
            }
            cursor += w + _itemsMargin;
        }
        // A position refers to the anchor point, so the anchor's share of the scaled size is added
        // to the lower left corner.
        Vec2 position{left + anchor.x * w, bottom + anchor.y * h};
        // This runs on each draw, so items that have not moved are left untouched.
        if (item->getPosition() != position) item->setPosition(position);
    }

    // Leaving an end arms its arrival event again. Rows added at the far end do this too, by
    // raising _maxOffset above the offset.
    if (_offset > kEdgeEpsilon) _startReported = false;
    if (_offset < _maxOffset - kEdgeEpsilon) _endReported = false;
}

void ListView::visitContent(RenderQueue& queue, const AffineTransform& parentToWorld)
{
    // Comes before the culling, which needs bounding boxes at their current places.
    doLayout();
    // Without clipping, rows outside the window are visible, so the culling below would make them
    // vanish.
    if (!isClippingEnabled()) {
        Layout::visitContent(queue, parentToWorld);
        return;
    }
    // Rows wholly outside the window are not visited at all, so a long list
    // costs only the rows near its window.
    AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    Rect window{Vec2::ZERO, getContentSize()};
    const std::vector<Node*>& children = getChildren();
    std::size_t i = 0;
    // Children with a negative z order go behind the list's own drawing and the rest in front. The
    // split relies on the children being sorted by z order.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        if (children[i]->getBoundingBox().intersectsRect(window)) children[i]->visit(queue, toWorld);
    }
    queue.nextVisitOrder();
    draw(queue, toWorld);
    for (; i < children.size(); ++i) {
        if (children[i]->getBoundingBox().intersectsRect(window)) children[i]->visit(queue, toWorld);
    }
}

// ---- scrolling -------------------------------------------------------------------------

void ListView::fireScrollEvent(ScrollEventType type)
{
    if (_scrollCallback) _scrollCallback(this, type);
}

// The intent tells which end the movement heads for: negative the start, positive the far end, 0
// neither, so that no arrival is reported.
void ListView::applyOffset(float offset, float intent)
{
    RefPtr<ListView> guard(this); // a handler may drop the list
    float old = _offset;
    _offset = offset;
    doLayout();
    // Compares the stored offset, not the argument, because doLayout may have clamped it back to
    // where it was.
    if (_offset != old) fireScrollEvent(ScrollEventType::SCROLLING);

    // A handler may have added rows (the next page), which moves the far end.
    bool atStart = _offset <= kEdgeEpsilon;
    bool atEnd = _offset >= _maxOffset - kEdgeEpsilon;
    if (intent < 0.0f && atStart && !_startReported) {
        // Raised before the event, so a handler that scrolls again while the list sits at this end
        // does not set off a second report.
        _startReported = true;
        fireScrollEvent(isVertical() ? ScrollEventType::SCROLL_TO_TOP : ScrollEventType::SCROLL_TO_LEFT);
    }
    atEnd = _offset >= _maxOffset - kEdgeEpsilon;
    if (intent > 0.0f && atEnd && !_endReported) {
        _endReported = true;
        fireScrollEvent(isVertical() ? ScrollEventType::SCROLL_TO_BOTTOM : ScrollEventType::SCROLL_TO_RIGHT);
    }
}

void ListView::scrollToTop(float time, bool attenuated)
{
    scrollTo(0.0f, time, attenuated, -1.0f);
}

void ListView::scrollToBottom(float time, bool attenuated)
{
    // Rows may have changed size since the last layout, so _maxOffset is brought up to date before
    // it becomes the target.
    doLayout();
    scrollTo(_maxOffset, time, attenuated, 1.0f);
}

void ListView::scrollToLeft(float time, bool attenuated)
{
    scrollTo(0.0f, time, attenuated, -1.0f);
}

void ListView::scrollToRight(float time, bool attenuated)
{
    doLayout();
    scrollTo(_maxOffset, time, attenuated, 1.0f);
}

void ListView::scrollToOffset(float offset, float time, bool attenuated)
{
    doLayout();
    if (!std::isfinite(offset)) return;
    // With a maximum of 70 and the list at 20, a request for 500 becomes 70 with intent 1, so it
    // also reports the far end. A request for the current offset has intent 0 and reports no
    // arrival.
    float to = std::clamp(offset, 0.0f, _maxOffset);
    scrollTo(to, time, attenuated, sign(to - _offset));
}

void ListView::scrollTo(float to, float time, bool attenuated, float intent)
{
    // Asking for an end counts as arriving there again, even from the end itself.
    if (intent > 0.0f) _endReported = false;
    if (intent < 0.0f) _startReported = false;
    startAutoScroll(to, time, attenuated, intent, 0);
}

void ListView::startAutoScroll(float to, float time, bool attenuated, float intent, int bounceEnd)
{
    // A timed scroll replaces a fling; update would otherwise resume the old velocity once the
    // scroll is over.
    _velocity = 0.0f;
    // Written as a negation so that NaN also takes the immediate path. Past this point the
    // duration is above zero and update can divide by it.
    if (!(time > 0.0f)) {
        _autoScroll.active = false;
        applyOffset(to, intent);
        if (bounceEnd == 0) fireScrollEvent(ScrollEventType::AUTOSCROLL_ENDED);
        return;
    }
    _autoScroll.active = true;
    _autoScroll.from = _offset;
    _autoScroll.to = to;
    _autoScroll.duration = time;
    _autoScroll.elapsed = 0.0f;
    _autoScroll.attenuated = attenuated;
    _autoScroll.intent = intent;
    _autoScroll.bounceEnd = bounceEnd;
    startMotion();
}

bool ListView::isAutoScrolling() const
{
    return _autoScroll.active || _velocity != 0.0f;
}

// Flings and timed scrolls share one update registration; the flag keeps scheduling and
// unscheduling in pairs.
void ListView::startMotion()
{
    if (_motionScheduled) return;
    _motionScheduled = true;
    scheduleUpdate();
}

void ListView::stopMotion()
{
    _autoScroll.active = false;
    _velocity = 0.0f;
    if (_motionScheduled) {
        _motionScheduled = false;
        unscheduleUpdate();
    }
}

void ListView::update(float dt)
{
    RefPtr<ListView> guard(this);
    if (_autoScroll.active) {
        AutoScroll& scroll = _autoScroll;
        scroll.elapsed += dt;
        float t = std::min(1.0f, scroll.elapsed / scroll.duration);
        // The attenuated curve is a cubic ease out: at half the time it has covered 1 - 0.125 =
        // 0.875 of the way.
        float f = scroll.attenuated ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
        // The last step takes the target itself, so rounding cannot leave the list just short of
        // it.
        float target = t >= 1.0f ? scroll.to : scroll.from + (scroll.to - scroll.from) * f;
        bool done = t >= 1.0f;
        // Copied out before applyOffset, whose handlers may start another scroll and overwrite
        // _autoScroll.
        int bounceEnd = scroll.bounceEnd;
        float intent = scroll.intent;
        // Finished before the last step is applied: a handler may start the next scroll.
        if (done) _autoScroll.active = false;
        // The arrival event belongs to the last step: the list is at the end then.
        applyOffset(target, done ? intent : 0.0f);
        if (done) {
            if (bounceEnd < 0) fireScrollEvent(isVertical() ? ScrollEventType::BOUNCE_TOP : ScrollEventType::BOUNCE_LEFT);
            if (bounceEnd > 0) fireScrollEvent(isVertical() ? ScrollEventType::BOUNCE_BOTTOM : ScrollEventType::BOUNCE_RIGHT);
            if (bounceEnd == 0) fireScrollEvent(ScrollEventType::AUTOSCROLL_ENDED);
        }
    } else if (_velocity != 0.0f) {
        // At 1000 points per second and a step of 1/60 second, the list moves 16.7 points and the
        // speed falls to about 935. A fling that meets an end stops there without stretching.
        float v = _velocity;
        float target = _offset + v * dt;
        bool hitEnd = target <= 0.0f || target >= _maxOffset;
        target = std::clamp(target, 0.0f, _maxOffset);
        // Stored before applyOffset, so a handler that stops or replaces the motion has the last
        // word. The old speed v still gives the direction afterwards.
        _velocity = v * std::exp(-kInertiaDecay * dt);
        if (hitEnd || std::fabs(_velocity) < kMinFlingSpeed) _velocity = 0.0f;
        applyOffset(target, sign(v));
    }
    // Checked after the handlers have run: a scroll started by one of them keeps the updates
    // coming.
    if (!_autoScroll.active && _velocity == 0.0f) stopMotion();
}

// ---- dragging ----------------------------------------------------------------------------

float ListView::getDragDelta(const Touch* touch) const
{
    // Both points are converted to the list's own space, so a scaled list still follows the
    // finger. Moving up by 6 gives +6 in a vertical list, and moving left by 6 gives +6 in a
    // horizontal one.
    Vec2 now = convertToNodeSpace(touch->getLocation());
    Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    Vec2 d = now - before;
    // Content follows the finger: up (or left) moves towards the far end.
    return isVertical() ? d.y : -d.x;
}

void ListView::beginDrag(Touch* touch)
{
    // Touching a moving list catches it. A timed scroll cut short here sends no AUTOSCROLL_ENDED.
    stopMotion();
    _dragTouch = touch;
    _dragTakenOver = false;
    _dragTravel = 0.0f;
    _sampleCount = 0;
    _sampleNext = 0;
    // A new drag may ask for the next page again from the same end.
    _startReported = false;
    _endReported = false;
}

void ListView::addSample(float delta)
{
    // A ring of 8 slots: the ninth sample overwrites the oldest.
    _samples[_sampleNext] = DragSample{delta, nowSeconds()};
    _sampleNext = (_sampleNext + 1) % _samples.size();
    _sampleCount = std::min(_sampleCount + 1, _samples.size());
}

// Divides the travel of the recent samples by the time since the earliest of them. Deltas of 10
// taken 0.04, 0.02 and 0 seconds ago give 30 / 0.04 = 750. A finger that rested longer than the
// window before lifting gives 0. Slot order does not matter, as only a sum and a minimum are
// taken.
float ListView::releaseVelocity() const
{
    if (_sampleCount == 0) return 0.0f;
    double now = nowSeconds();
    double earliest = now;
    float total = 0.0f;
    for (std::size_t i = 0; i < _sampleCount; ++i) {
        const DragSample& s = _samples[i];
        if (now - s.time > kVelocityWindow) continue;
        total += s.delta;
        earliest = std::min(earliest, s.time);
    }
    // At least one frame, so samples from the current frame alone do not divide by zero.
    double span = std::max(now - earliest, static_cast<double>(Director::getInstance()->getAnimationInterval()));
    float v = static_cast<float>(total / span);
    return std::clamp(v, -kMaxFlingSpeed, kMaxFlingSpeed);
}

void ListView::dragBy(float delta)
{
    if (delta == 0.0f) return;
    // Records the finger's full movement, even where the stretch halves what the list does.
    addSample(delta);
    float target = _offset + delta;
    // With a view of 100, a maximum of 70 and the list at 70, a drag of 20 aims for 90, is halved
    // to 80, and could stretch as far as 120.
    if (_bounceEnabled) {
        // Past an end the list stretches at half the finger's speed, up to half its window.
        if (target < 0.0f || target > _maxOffset) target = _offset + delta * 0.5f;
        float slack = getViewLength() * 0.5f;
        target = std::clamp(target, -slack, _maxOffset + slack);
    } else {
        target = std::clamp(target, 0.0f, _maxOffset);
    }
    // The direction comes from the finger, so pushing against an end reports arrival even when the
    // clamped offset does not change.
    applyOffset(target, sign(delta));
}

void ListView::endDrag()
{
    _dragTouch.reset();
    _dragTakenOver = false;
    if (_offset < 0.0f) {
        // The intent is 0 so that springing back is not reported as arriving at the end. The
        // scroll is active before the next layout, which keeps the stretch from being clamped
        // away.
        startAutoScroll(0.0f, kBounceBackTime, true, 0.0f, -1);
    } else if (_offset > _maxOffset) {
        startAutoScroll(_maxOffset, kBounceBackTime, true, 0.0f, 1);
    } else if (_inertiaEnabled) {
        float v = releaseVelocity();
        if (std::fabs(v) >= kMinFlingSpeed) {
            _velocity = v;
            startMotion();
        }
    }
}

bool ListView::onTouchBegan(Touch* touch, Event* event)
{
    // One touch scrolls the list at a time; a second finger is refused.
    if (isDragging()) return false;
    if (!Layout::onTouchBegan(touch, event)) return false;
    beginDrag(touch);
    // The touch landed on the list itself, so no row widget has to give it up and the threshold
    // does not apply.
    _dragTakenOver = true;
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    if (_dragTouch.get() == touch) dragBy(getDragDelta(touch));
}

void ListView::onTouchEnded(Touch* touch, Event* event)
{
    // Keeps the list alive until endDrag has run, whatever the calls in between set off.
    RefPtr<ListView> guard(this);
    Layout::onTouchEnded(touch, event);
    if (_dragTouch.get() == touch) endDrag();
}

void ListView::onTouchCancelled(Touch* touch, Event* event)
{
    RefPtr<ListView> guard(this);
    Layout::onTouchCancelled(touch, event);
    if (_dragTouch.get() == touch) endDrag();
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    if (!isEnabled() || !isTouchEnabled()) return;
    switch (type) {
    case TouchEventType::BEGAN:
        if (!isDragging()) beginDrag(touch);
        break;
    case TouchEventType::MOVED: {
        if (_dragTouch.get() != touch) break;
        float delta = getDragDelta(touch);
        if (!_dragTakenOver) {
            // The travel is signed, so moving back and forth cancels out. Moves of 4, 4 and 4
            // reach 12 and pass the threshold of 10 on the third; only that last 4 scrolls the
            // list, so the content does not jump.
            _dragTravel += delta;
            if (std::fabs(_dragTravel) < kDragThreshold) break;
            _dragTakenOver = true;
            sender->cancelTouch();
        }
        dragBy(delta);
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        if (_dragTouch.get() == touch) {
            if (_dragTakenOver) {
                endDrag();
            } else {
                // The touch stayed with the row's widget, so there is no fling to start.
                _dragTouch.reset();
            }
        }
        break;
    }
}

// ---- cloning ----------------------------------------------------------------------------

Widget* ListView::createCloneInstance() const
{
    return ListView::create();
}

void ListView::copyOwnProperties(const Widget& model)
{
    Layout::copyOwnProperties(model);
    const auto& list = static_cast<const ListView&>(model);
    // Written straight to the fields, since the copy is laid out as its items are added. The
    // scroll position and the callback are not carried over.
    _direction = list._direction;
    _gravity = list._gravity;
    _itemsMargin = list._itemsMargin;
    _bounceEnabled = list._bounceEnabled;
    _inertiaEnabled = list._inertiaEnabled;
    // The model is shared, not cloned: if it is a row of the source list, the copy still makes its
    // new rows from that row.
    _model = list._model;
}

void ListView::copyClonedChildren(const Widget& model)
{
    const auto& list = static_cast<const ListView&>(model);
    // Items go in as items, so that the copy's _items is filled in the same order; added as plain
    // children they would never be laid out. The remaining children follow below.
    for (Node* item : list._items) pushBackCustomItem(cloneNode(item));
    for (Node* child : list.getChildren()) {
        if (list.getIndex(child) != kNoIndex) continue;
        if (Node* copy = cloneNode(child)) addChild(copy, child->getLocalZOrder());
    }
}

} // namespace pw
