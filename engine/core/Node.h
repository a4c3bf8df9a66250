// The scene-graph node: a tree of children ordered by z, a local transform
// (position, anchor, content size, scale, clockwise rotation), opacity and colour
// that can cascade, and the running state that gates its schedules, actions and
// listeners. Everything here works without a GPU; drawing goes through visit().
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

namespace pw {

class Action;
class ActionManager;
class ChildCulling;
class EventDispatcher;
class Scheduler;
class RenderQueue;

class Node : public Ref {
public:
    // "Top" and "bottom" z-orders for overlays and backdrops.
    static constexpr int kZOrderTop = INT_MAX;
    static constexpr int kZOrderBottom = INT_MIN;
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    // ---- tree ----------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    // A plain name looks at direct children; "//name" searches the whole subtree
    // depth-first in child order.
    Node* getChildByName(std::string_view name) const;
    template <typename T>
    T* getChildByName(std::string_view name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // Children sorted by z-order (equal z keeps the order of arrival).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    bool isAncestorOf(const Node* node) const;

    // Removal from the parent; cleanup stops the node's actions and schedules.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void reorderChild(Node* child, int localZOrder);
    // Sorts now rather than at the next visit; lookups do this themselves.
    void sortAllChildren() const;

    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    // ---- geometry --------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2{x, _position.y}); }
    void setPositionY(float y) { setPosition(Vec2{_position.x, y}); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // The anchor is a fraction of the content size; position places that point.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // Uniform scale; reads scale x when the two differ.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // Local space to the parent's space.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with the anchor point as the local origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (the enclosing box when rotated).
    virtual Rect getBoundingBox() const;

    // ---- opacity and colour -------------------------------------------------------
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return _realOpacity; }
    std::uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    // With cascading on, children show their own value times the parent's shown value.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- user data -----------------------------------------------------------------
    // The user object is retained; the user data pointer is not owned.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // ---- running state -------------------------------------------------------------
    // onEnter runs when the node joins a running scene: the node is running, its
    // schedules, actions and listeners resumed, before its children enter; the enter
    // callback runs last. onExit is the mirror: the exit callback first, then the
    // children exit, then the node pauses and stops running.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return _running; }
    void setOnEnterCallback(std::function<void()> callback) { _onEnterCallback = std::move(callback); }
    void setOnExitCallback(std::function<void()> callback) { _onExitCallback = std::move(callback); }
    // Stops actions and schedules and removes listeners of this node and its subtree.
    virtual void cleanup();
    // Pause/resume this node's schedules, actions and listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // ---- schedules ----------------------------------------------------------------
    virtual void update(float dt);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // ---- actions ---------------------------------------------------------------------
    // The action starts now but is not stepped inside this call.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // ---- engine services ---------------------------------------------------------------
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // ---- drawing ---------------------------------------------------------------------
    // Walks the visible subtree in z-order (children below zero, self, the rest) and
    // queues draw commands; the headless queue ignores them.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentToWorld);
    virtual void draw(RenderQueue& queue, const AffineTransform& nodeToWorld);
    // From now on a visit reaches only the children near the queue's view: for
    // a node with many small children spread over a large area (terrain, edge
    // dressing, decorations). `margin` (points, this node's space) widens each
    // child's bounding box for what it draws outside it.
    void enableChildCulling(float bucketSize, float margin);
    bool isChildCullingEnabled() const { return _culling != nullptr; }
    // Order in which the last visit reached this node, used for touch priority.
    std::uint64_t getVisitOrder() const { return _visitOrder; }

protected:
    Node();
    virtual bool init();
    void markTransformDirty() { _transformDirty = true; }

private:
    void insertChild(Node* child, int localZOrder);
    // The parent's culling refiles this node after its box changed.
    void boxChanged()
    {
        _transformDirty = true;
        if (_parent && _parent->_culling) _parent->noteChildMoved(this);
    }
    void noteChildMoved(Node* child);
    void detachChild(Node* child, bool cleanup);
    static Node* findDescendantByName(const Node* node, std::string_view name);

    Node* _parent = nullptr;
    mutable std::vector<Node*> _children; // retained
    mutable bool _childrenSorted = true;
    int _localZOrder = 0;
    std::uint64_t _orderOfArrival = 0;
    std::string _name;
    int _tag = kInvalidTag;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _visible = true;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;

    std::uint8_t _realOpacity = 255;
    std::uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;

    Ref* _userObject = nullptr;
    void* _userData = nullptr;

    bool _running = false;
    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    std::uint64_t _visitOrder = 0;
    std::unique_ptr<ChildCulling> _culling;

    friend class RenderQueue;
    friend class ChildCulling;
};

} // namespace pw
