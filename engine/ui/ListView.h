// A scrolling list of items one after another, top down or left to right. Items
// are the list's own children, so names inside them are found as usual; new
// rows are copies of a model item (often row 0). Drags scroll it, also those
// that start on a button in a row: past a few points the list takes the touch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"

namespace pw {

enum class ScrollEventType {
    SCROLL_TO_TOP,
    SCROLL_TO_BOTTOM,
    SCROLL_TO_LEFT,
    SCROLL_TO_RIGHT,
    SCROLLING,
    BOUNCE_TOP,
    BOUNCE_BOTTOM,
    BOUNCE_LEFT,
    BOUNCE_RIGHT,
    AUTOSCROLL_ENDED,
};

class ListView : public Layout {
public:
    enum class Direction { VERTICAL, HORIZONTAL };
    // LEFT, RIGHT and CENTER_HORIZONTAL place the items of a vertical list; TOP,
    // BOTTOM and CENTER_VERTICAL those of a horizontal one. A gravity of the other
    // kind centres them.
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    using ScrollCallback = std::function<void(Ref*, ScrollEventType)>;
    static constexpr std::size_t kNoIndex = SIZE_MAX;
    // How far a drag that began on a row's widget goes before the list takes it.
    static constexpr float kDragThreshold = 10.0f;

    static ListView* create();
    ~ListView() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    // Off: the list stops dead at its ends instead of stretching past them.
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    // Off: the list stops when the finger lifts.
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }

    // ---- items --------------------------------------------------------------------
    // The model is retained, and may stay an item itself.
    void setItemModel(Node* model);
    Node* getItemModel() const { return _model.get(); }
    // A copy of the model at the end (at `index`); without a model, one logged line.
    void pushBackDefaultItem();
    void insertDefaultItem(std::size_t index);
    // An item with a parent already is refused (logged).
    void pushBackCustomItem(Node* item);
    void insertCustomItem(Node* item, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    // Null out of range.
    Node* getItem(std::size_t index) const;
    const std::vector<Node*>& getItems() const { return _items; }
    std::size_t getIndex(const Node* item) const;

    // ---- scrolling ------------------------------------------------------------------
    // 0 shows the start of the list (the first item at the top, or at the left);
    // getMaxScrollOffset() its end. Past the ends only while bouncing.
    float getScrollOffset() const { return _offset; }
    float getMaxScrollOffset() const { return _maxOffset; }
    // Over `time` seconds (0: at once); attenuated slows down towards the end.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToOffset(float offset, float time, bool attenuated);
    // A scroll, a fling or a bounce is in progress.
    bool isAutoScrolling() const;
    bool isDragging() const { return static_cast<bool>(_dragTouch); }

    // SCROLLING on every change of the offset; SCROLL_TO_BOTTOM (TOP, LEFT,
    // RIGHT) once each time a movement towards that end arrives at it, and again
    // when a new drag pushes against it; BOUNCE_* when a stretch past an end has
    // sprung back; AUTOSCROLL_ENDED when a scrollTo* has arrived.
    void addEventListener(ScrollCallback callback) { _scrollCallback = std::move(callback); }

    // Places the items now. Every change of the items, sizes or margin does it,
    // and so does each draw (a row may have changed its own size).
    void doLayout();

    void setContentSize(const Size& size) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void update(float dt) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    bool isScrollContainer() const override { return true; }

protected:
    ListView();
    bool init() override;
    void visitContent(RenderQueue& queue, const AffineTransform& parentToWorld) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    Widget* createCloneInstance() const override;
    void copyOwnProperties(const Widget& model) override;
    void copyClonedChildren(const Widget& model) override;

private:
    struct DragSample {
        float delta;
        double time;
    };
    struct AutoScroll {
        bool active = false;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
        bool attenuated = false;
        float intent = 0.0f;       // the end it heads for: > 0 the far end
        int bounceEnd = 0;         // a spring back from past an end: -1 start, 1 far end
    };

    bool isVertical() const { return _direction == Direction::VERTICAL; }
    float getViewLength() const;
    float getDragDelta(const Touch* touch) const;
    void applyOffset(float offset, float intent);
    void fireScrollEvent(ScrollEventType type);
    void beginDrag(Touch* touch);
    void dragBy(float delta);
    void endDrag();
    void stopMotion();
    void scrollTo(float to, float time, bool attenuated, float intent);
    void startAutoScroll(float to, float time, bool attenuated, float intent, int bounceEnd);
    void startMotion();
    void addSample(float delta);
    float releaseVelocity() const;

    Direction _direction = Direction::VERTICAL;
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    float _itemsMargin = 0.0f;
    bool _bounceEnabled = true;
    bool _inertiaEnabled = true;
    std::vector<Node*> _items; // children, retained as such
    RefPtr<Node> _model;
    ScrollCallback _scrollCallback;

    float _offset = 0.0f;
    float _maxOffset = 0.0f;
    bool _startReported = false;
    bool _endReported = false;

    RefPtr<Touch> _dragTouch;       // the touch that scrolls the list, while down
    bool _dragTakenOver = false;    // for a touch claimed by a row's widget: past the threshold
    float _dragTravel = 0.0f;       // along the scroll axis since the touch began
    std::array<DragSample, 8> _samples{};
    std::size_t _sampleCount = 0;
    std::size_t _sampleNext = 0;

    AutoScroll _autoScroll;
    float _velocity = 0.0f;         // of a fling, offset per second
    bool _motionScheduled = false;
};

} // namespace pw
