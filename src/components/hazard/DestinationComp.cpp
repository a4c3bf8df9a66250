// The destination: it pulses and turns for ever, pulls the first hero who
// reaches it into its centre (which wins the level) and then stops listening.
// In the first section of the game it waits, hidden, for the opening story.
#include "components/hazard/DestinationComp.h"

#include <algorithm>
#include <cmath>

#include "app/AppController.h"
#include "characters/Character.h"
#include "characters/ItemEventData.h"
#include "data/ChapterLevelManager.h"
#include "engine/actions/Actions.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "world/DetectorChangedData.h"
#include "world/NodeAnchor.h"
#include "world/Universe.h"

namespace pw {

namespace {

constexpr float kRevealFadeSeconds = 1.0f;
constexpr int kSequenceFinished = 1;

bool isVeryFirstSection()
{
    const ChapterLevelManager& levels = ChapterLevelManager::getInstance();
    return levels.getCurrentChapter() == 1 && levels.getCurrentLevel() == 1 && levels.getCurrentSection() == 1;
}

} // namespace

DestinationComp* DestinationComp::create()
{
    auto* comp = new DestinationComp();
    if (!comp->init()) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool DestinationComp::init()
{
    return true;
}

DestinationComp::~DestinationComp()
{
    dropSubscriptions();
}

void DestinationComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    startModelActions();

    // Only a fresh entry: a replay of the first section shows the goal at once.
    AppController* app = AppController::getInstance();
    if (app && app->isFreshEntry() && isVeryFirstSection()) {
        unit->setVisible(false);
        if (Node* model = unit->getModel()) model->setOpacity(0);
        _waitingForReveal = true;
        _subscribedUniverse = Universe::getInstance();
        _subscribedUniverse->subscribeMessage(this, MessageId::SequenceEvent, [this](GameMessage* message) {
            if (const auto* data = message->getData<SequenceEventData>()) onSequenceEvent(*data);
        });
    }

    _subscribedUnit = unit;
    unit->subscribeMessage(this, MessageId::DetectorChanged, [this](GameMessage* message) {
        if (const auto* data = message->getData<DetectorChangedData>()) onDetectorChanged(*data);
    });
}

void DestinationComp::onCompExit()
{
    // Nothing of its own to undo; the subscriptions must not outlive it.
    dropSubscriptions();
}

void DestinationComp::startModelActions()
{
    Node* model = getOwner()->getModel();
    if (!model) return;
    _originScaleX = model->getScaleX();
    _originScaleY = model->getScaleY();
    standClearOfTheGround(model);
    // Back to the remembered scale, not by the inverse factor, so rounding
    // never lets the pulse drift.
    model->runAction(RepeatForever::create(Sequence::create(ScaleBy::create(kPulseSeconds, kPulseScale),
                                                            ScaleTo::create(kPulseSeconds, _originScaleX, _originScaleY))));
    model->runAction(RepeatForever::create(RotateBy::create(1.0f, kTurnDegreesPerSecond)));
}

void DestinationComp::standClearOfTheGround(Node* model)
{
    // It turns about its own centre, raised so that no part of the turn, at
    // the top of its pulse, reaches below the foot it stands on: a portal that
    // spun about its foot would sink into the terrain for half of every turn.
    const Size& size = model->getContentSize();
    const float width = size.width * std::fabs(_originScaleX);
    const float height = size.height * std::fabs(_originScaleY);
    const float foot = model->getPositionY() - model->getAnchorPoint().y * height;
    setAnchorKeepingPlace(model, Vec2{0.5f, 0.5f});
    const float reach = 0.5f * std::hypot(width, height) * kPulseScale;
    model->setPositionY(std::max(model->getPositionY(), foot + reach));
}

void DestinationComp::onDetectorChanged(const DetectorChangedData& data)
{
    if (_used || data.event != DetectorChangedData::kEntered || !data.entity) return;
    auto* character = dynamic_cast<Character*>(data.entity);
    if (!character) return;
    _used = true;
    if (_subscribedUnit) _subscribedUnit->unsubscribeMessage(this, MessageId::DetectorChanged);
    _subscribedUnit = nullptr;
    character->suckTo(getOwner()->getPosition());
}

void DestinationComp::onSequenceEvent(const SequenceEventData& data)
{
    if (!_waitingForReveal || data.id != kRevealSequenceId || data.phase != kSequenceFinished) return;
    _waitingForReveal = false;
    if (_subscribedUniverse) _subscribedUniverse->unsubscribeMessage(this, MessageId::SequenceEvent);
    _subscribedUniverse = nullptr;
    Unit* unit = getOwner();
    if (!unit) return;
    unit->setVisible(true);
    if (Node* model = unit->getModel()) model->runAction(FadeIn::create(kRevealFadeSeconds));
}

void DestinationComp::dropSubscriptions()
{
    if (_subscribedUnit) _subscribedUnit->unsubscribeAllMessages(this);
    _subscribedUnit = nullptr;
    if (_subscribedUniverse) _subscribedUniverse->unsubscribeAllMessages(this);
    _subscribedUniverse = nullptr;
}

} // namespace pw
