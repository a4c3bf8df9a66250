// Control events to play actions.
#include "input/ControlLayer.h"

#include "app/AppController.h"
#include "engine/base/Log.h"
#include "framework/MessageCenter.h"
#include "framework/MessageId.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"

namespace pw {

// Forwards the manager's control events into a level for as long as the layer is entered. onEnter
// subscribes a lambda that unpacks the payload for onControlEvent, which splits it in two:
// direction keys go out as DirectionInput on the universe's bus, other presses run one of the
// level's actions. The layer holds a reference on the manager, but only a plain pointer to the
// universe, so whoever sets that must keep it alive or clear it.
ControlLayer* ControlLayer::create(ControllerManager* manager, MessageCenter* universe)
{
    if (!manager) manager = dynamic_cast<ControllerManager*>(AppController::getInstance()->getControllerManager());
    if (!manager) {
        logWarning("ControlLayer: no controller manager, keys will not reach the level");
        return nullptr;
    }
    auto* layer = new ControlLayer(manager, universe);
    layer->autorelease();
    return layer;
}

ControlLayer::ControlLayer(ControllerManager* manager, MessageCenter* universe) : _manager(manager), _universe(universe)
{
}

ControlLayer::~ControlLayer()
{
    // Covers a layer destroyed without an onExit: the subscribed lambda captures `this`.
    if (_manager) _manager->unsubscribeAllMessages(this);
}

void ControlLayer::onEnter()
{
    Layer::onEnter();
    _manager->subscribeMessage(
        this, MessageId::ControlEvent,
        [this](GameMessage* message) {
            if (const auto* data = message->getData<ControllerEventData>()) onControlEvent(data->getType(), data->getKey());
        },
        kPriority);
}

void ControlLayer::onExit()
{
    _manager->unsubscribeAllMessages(this);
    Layer::onExit();
}

void ControlLayer::emitDirectionMessage(Direction direction, bool pressed)
{
    if (direction == Direction::None || !_universe) return;
    // The record is local, so a listener must not keep its address after the post.
    DirectionInputData data{pressed ? 0 : 1, direction};
    _universe->postMessage(MessageId::DirectionInput, &data);
}

void ControlLayer::onControlEvent(int type, int key)
{
    const bool pressed = type == ControllerEventType::Pressed;
    // Relies on Left to Down being the consecutive values 0 to 3. Releases pass too, as state 1.
    if (key >= ControllerKey::Left && key <= ControllerKey::Down) {
        emitDirectionMessage(convertKeyToDirection(key), pressed);
        return;
    }
    // Play reacts to presses only; releases of the other keys do nothing.
    if (!pressed) return;
    const std::function<void()>* action = nullptr;
    switch (key) {
    case ControllerKey::A: action = &_actions.jump; break;
    case ControllerKey::B: action = &_actions.flip; break;
    case ControllerKey::X: action = &_actions.blur; break;
    case ControllerKey::Y: action = &_actions.clone; break;
    case ControllerKey::Pause: action = &_actions.pause; break;
    default: break;
    }
    // Enter and the page keys leave the pointer null; calling an empty std::function would throw.
    if (action && *action) (*action)();
}

} // namespace pw
