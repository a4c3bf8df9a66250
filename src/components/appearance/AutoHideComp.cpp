// World-bound pictures: hidden while their world is the other one, faded in
// and out over the flip's turn.
#include "components/appearance/AutoHideComp.h"

#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "world/Universe.h"
#include "world/WorldMessages.h"

namespace pw {

namespace {

// A flip's fade replaces the one still running from the flip before.
constexpr int kFlipActionTag = 0x4155;

// Starts one tagged action per node, then recurses, so each descendant runs its own fade of the
// same length.
void runOnTree(Node* node, bool show, float duration)
{
    // Must come before the new action starts: a fade-out left running would reach its final Hide
    // and blank a node that a newer flip is fading in.
    node->stopAllActionsByTag(kFlipActionTag);
    // The order inside each sequence matters: Show comes first because a fade on an invisible node
    // would not be seen, and Hide comes last so that the fade-out stays visible until it ends.
    Action* action = show ? static_cast<Action*>(Sequence::create(Show::create(), FadeIn::create(duration)))
                          : static_cast<Action*>(Sequence::create(FadeOut::create(duration), Hide::create()));
    action->setTag(kFlipActionTag);
    node->runAction(action);
    for (Node* child : node->getChildren()) runOnTree(child, show, duration);
}

} // namespace

AutoHideComp* AutoHideComp::create()
{
    return new AutoHideComp();
}

AutoHideComp* AutoHideComp::create(Node* node)
{
    AutoHideComp* comp = create();
    comp->addNode(node);
    return comp;
}

AutoHideComp::~AutoHideComp()
{
    // Covers a component deleted without onCompExit: the subscribed callback captures this and
    // must not outlive it. After a normal exit the flag is false and nothing happens here.
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
}

void AutoHideComp::addNode(Node* node)
{
    if (node) _nodes.emplace_back(node);
}

void AutoHideComp::addNodes(const std::vector<Node*>& nodes)
{
    for (Node* node : nodes) addNode(node);
}

void AutoHideComp::onCompEnter()
{
    Universe::getInstance()->subscribeMessage(this, MessageId::FlipWorld,
                                              [this](GameMessage* message) { onFlipWorld(message); });
    _subscribed = true;
    checkThenHide();
}

void AutoHideComp::onCompExit()
{
    if (_subscribed) Universe::getInstance()->unsubscribeMessage(this, MessageId::FlipWorld);
    _subscribed = false;
}

void AutoHideComp::checkThenHide()
{
    GameEntity* owner = getOwner();
    // Only ever hides: when the owner's world is current, the nodes keep the look they already
    // have.
    if (!owner || owner->isCurrent()) return;
    for (const RefPtr<Node>& node : _nodes) {
        node->setOpacity(0);
        node->setVisible(false);
    }
}

void AutoHideComp::runFlipAction(bool show, float duration)
{
    for (const RefPtr<Node>& node : _nodes) runOnTree(node.get(), show, duration);
}

void AutoHideComp::onFlipWorld(GameMessage* message)
{
    const auto* flip = message ? message->getData<FlipWorldData>() : nullptr;
    GameEntity* owner = getOwner();
    // Other phases are ignored, so one flip starts one fade.
    if (!flip || flip->phase != 0 || !owner) return;
    // The current world has not switched yet, hence the negation. With a duration of 0.5, an owner
    // in the current world gives show = false: its nodes fade out for 0.5 seconds and are then
    // hidden.
    runFlipAction(!owner->isCurrent(), flip->duration);
}

// ---- auto-show ----

AutoShowComp* AutoShowComp::create(Node* node)
{
    auto* comp = new AutoShowComp();
    // The node is only held and handed out by getNode(); null is accepted.
    comp->_node = node;
    return comp;
}

AutoShowComp::~AutoShowComp()
{
    if (_subscribed) Universe::getInstance()->unsubscribeAllMessages(this);
}

void AutoShowComp::onCompEnter()
{
    // The same subscription as an auto-hide component, and nothing to do in it.
    Universe::getInstance()->subscribeMessage(this, MessageId::FlipWorld, [](GameMessage*) {});
    _subscribed = true;
}

void AutoShowComp::onCompExit()
{
    if (_subscribed) Universe::getInstance()->unsubscribeMessage(this, MessageId::FlipWorld);
    _subscribed = false;
}

} // namespace pw
