// The relay: each step starts the next as it ends, then leaves the level.
#include "components/appearance/SequenceComp.h"

#include <cmath>

#include "characters/ItemEventData.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "world/Universe.h"

namespace pw {

namespace {

constexpr int kBegin = 0;
constexpr int kFinish = 1;
// Ahead of the relay's other listeners (the hero, the goal, tips): a step has
// begun or finished before they hear of it.
constexpr int kSequencePriority = -1;
constexpr int kDelayActionTag = 0x5351;

} // namespace

SequenceComp* SequenceComp::create(const GameDataPtr& data)
{
    auto* comp = new SequenceComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool SequenceComp::init(const GameDataPtr& data)
{
    if (data) {
        _auxID = data->getInt("auxID", 0);
        _nextID = data->getInt("nextID", _auxID + 1);
        const float delay = data->getFloat("delay", 0.0f);
        _delayTime = std::isfinite(delay) && delay > 0.0f ? delay : 0.0f;
    } else {
        _nextID = _auxID + 1;
    }
    return true;
}

SequenceComp::~SequenceComp()
{
    unsubscribe();
}

void SequenceComp::onCompEnter()
{
    Universe::getInstance()->subscribeMessage(
        this, MessageId::SequenceEvent,
        [this](GameMessage* message) {
            const auto* record = message ? message->getData<SequenceEventData>() : nullptr;
            if (!record || record->id != _auxID) return;
            if (record->phase == kBegin) onBegin();
            else if (record->phase == kFinish) onFinish();
        },
        kSequencePriority);
    _subscribed = true;
}

void SequenceComp::onCompExit()
{
    unsubscribe();
    if (Unit* unit = getOwner()) unit->stopAllActionsByTag(kDelayActionTag);
}

void SequenceComp::unsubscribe()
{
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
    _subscribed = false;
}

void SequenceComp::begin()
{
    if (_running) return;
    SequenceEventData record{_auxID, kBegin};
    Universe::getInstance()->postMessage(MessageId::SequenceEvent, &record);
}

void SequenceComp::finish()
{
    if (!_running) return;
    SequenceEventData record{_auxID, kFinish};
    Universe::getInstance()->postMessage(MessageId::SequenceEvent, &record);
}

void SequenceComp::onBegin()
{
    Unit* unit = getOwner();
    if (_running || !unit) return;
    _running = true;
    _waiting = true;
    Action* wait = Sequence::create(DelayTime::create(_delayTime), CallFunc::create([this] { runEndAction(); }));
    wait->setTag(kDelayActionTag);
    unit->runAction(wait);
}

void SequenceComp::onFinish()
{
    if (!_running) return;
    _running = false;
    _waiting = false;
    unsubscribe();
    if (Unit* unit = getOwner()) {
        unit->stopAllActionsByTag(kDelayActionTag);
        unit->removeFromParentDelay();
    }
    // Subscriptions made while a message is delivered apply at the next post;
    // the next step's own subscription was made when it entered.
    SequenceEventData next{_nextID, kBegin};
    Universe::getInstance()->postMessage(MessageId::SequenceEvent, &next);
}

void SequenceComp::setEndAction(std::function<void()> action)
{
    _endAction = std::move(action);
}

void SequenceComp::skipDelay()
{
    if (!_running || !_waiting) return;
    if (Unit* unit = getOwner()) unit->stopAllActionsByTag(kDelayActionTag);
    runEndAction();
}

void SequenceComp::runEndAction()
{
    if (!_waiting) return;
    _waiting = false;
    if (_endAction) {
        // A copy: the action may replace itself, or end this step and its unit.
        std::function<void()> action = _endAction;
        action();
    } else {
        finish();
    }
}

} // namespace pw
