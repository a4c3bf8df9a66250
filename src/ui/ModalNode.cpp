// Reactions, the dimmed swallowing background and the stack bookkeeping on
// scene enter and exit of every modal node.
#include "ui/ModalNode.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "ui/ModalManager.h"

namespace pw {

ModalNode* ModalNode::create()
{
    auto* node = new ModalNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// Close gets a default handler here, and control events are routed to onControl. Replacing the
// control handler later cuts onControl off.
ModalNode::ModalNode()
    : _onCloseButton(&ModalNode::remove)
{
    // Bound through a lambda, so the call reaches the override of a subclass.
    setOnControlEventWithControlData([this](ControllerEventData* data) { return onControl(data); });
}

bool ModalNode::init()
{
    return Node::init();
}

void ModalNode::setAllCallbacks(const Handler& handler)
{
    // The control slot is overwritten too, so the handler then answers control events of every
    // type, releases included, and onControl is no longer called.
    _onEnterButton = handler;
    _onCancelButton = handler;
    _onCloseButton = handler;
    _onTouchEvent = handler;
    _onControlEvent = handler;
}

void ModalNode::setAllCallbacksOnKeyDown(const Handler& handler)
{
    setAllCallbacks(handler);
    // An empty handler has already cleared all five slots above; wrapping it would fill the
    // control slot with a call to nothing.
    if (!handler) return;
    // Only the control slot needs the filter: without it, a key's press and its release would each
    // run the handler.
    setOnControlEventWithControlData([handler](ControllerEventData* data) {
        return data && data->getType() == ControllerEventType::Pressed ? handler() : false;
    });
}

void ModalNode::setOnTouchEventWithTouch(TouchHandler handler)
{
    if (!handler) {
        _onTouchEvent = nullptr;
        return;
    }
    // The touch is read when the handler runs, not when it is set, since _currentTouch is filled
    // only while a touch is being delivered.
    _onTouchEvent = [this, handler = std::move(handler)]() { return handler(_currentTouch); };
}

void ModalNode::setOnControlEventWithControlData(ControlHandler handler)
{
    if (!handler) {
        _onControlEvent = nullptr;
        return;
    }
    _onControlEvent = [handler = std::move(handler)]() { return handler(ModalManager::s_controlData); };
}

// Runs the handler for the code and removes the node when it returns true. A handler that returns
// false keeps the node open, and a code without a handler does nothing, except Cancel.
void ModalNode::onReact(int code)
{
    // A handler may drop the last other reference to this node.
    RefPtr<ModalNode> keep(this);
    bool close = false;
    switch (code) {
    case ReactCode::Enter:
        if (_onEnterButton) close = _onEnterButton();
        break;
    case ReactCode::Cancel:
        if (!_onCancelButton) {
            // Cancel without a handler of its own counts as Close. The nested call does any
            // removal itself, hence the return in place of the shared check below.
            onReact(ReactCode::Close);
            return;
        }
        close = _onCancelButton();
        break;
    case ReactCode::Close:
        if (_onCloseButton) close = _onCloseButton();
        break;
    case ReactCode::Touch:
        if (_onTouchEvent && _currentTouch) close = _onTouchEvent();
        break;
    case ReactCode::Control:
        // Control has a meaning only while ModalManager is dispatching an event; called at any
        // other time it is ignored.
        if (_onControlEvent && ModalManager::s_controlData) close = _onControlEvent();
        break;
    // Keys without a reaction arrive from ModalManager as 0 and end here, though a swallowing node
    // still stops them from going further.
    default:
        break;
    }
    if (close) removeSelf();
}

void ModalNode::removeSelf()
{
    // Once the action takes the node out of the scene, onExit removes it from the modal stack.
    runAction(RemoveSelf::create());
}

bool ModalNode::onControl(ControllerEventData* data)
{
    if (!data || data->getType() != ControllerEventType::Pressed) return false;
    if (data->getKey() == ControllerKey::A || data->getKey() == ControllerKey::Enter) {
        onReact(ReactCode::Enter);
    } else if (data->getKey() == ControllerKey::B) {
        onReact(ReactCode::Close);
    }
    // False, because the onReact calls above already remove the node if their handler asks for it;
    // true would make the outer Control reaction remove it a second time.
    return false;
}

LayerColor* ModalNode::getSwallowDrakBackGround()
{
    // Found by name, so a node that enters a scene again reuses its background and does not gain a
    // second touch listener.
    if (auto* existing = dynamic_cast<LayerColor*>(getChildByName(kBackgroundName))) return existing;

    const Size visible = Director::getInstance()->getVisibleSize();
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, kBackgroundOpacity), visible.width, visible.height);
    if (!layer) return nullptr;
    addChild(layer, kZOrderBottom, std::string(kBackgroundName));

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The layer is this node's child, so its listener never outlives the node.
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        RefPtr<ModalNode> keep(this);
        _currentTouch = touch;
        onReact(ReactCode::Touch);
        // The pointer is valid only during this delivery, so it is cleared before the callback
        // returns.
        _currentTouch = nullptr;
        // Asked after the reaction, so a handler that changes the swallowing decides about this
        // very touch. False lets the touch pass to the listeners below.
        return isSwallow();
    };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return layer;
}

void ModalNode::enterModal()
{
    // Taking the node off first keeps it on the stack once and puts it on top when it enters
    // again.
    ModalManager::unregisterModalNode(this);
    ModalManager::registerModalNode(this);
    getSwallowDrakBackGround();
    ModalManager::lazyLoadModalListener();
}

void ModalNode::exitModal()
{
    ModalManager::unregisterModalNode(this);
    if (ControllerManager* manager = ModalManager::getControllerManager()) {
        // Drops what was subscribed with this node as the identity. The manager's own control hook
        // is registered under another tag and stays.
        manager->getMessageCenter()->unsubscribeAllMessages(this);
    }
}

void ModalNode::onEnter()
{
    Node::onEnter();
    enterModal();
    _running = true;
}

void ModalNode::onExit()
{
    // The stack may hold the last reference; keep the node through its own exit.
    RefPtr<ModalNode> keep(this);
    Node::onExit();
    exitModal();
    _running = false;
}

void ModalNode::pause()
{
    Node::pause();
    // Pausing does not touch the modal stack, so a paused node still receives reactions.
    _running = false;
}

void ModalNode::resume()
{
    Node::resume();
    _running = true;
}

} // namespace pw
