// The gravity token. Its rotation on the map says which way it sends the hero;
// touching it again while already that way changes and counts nothing.
#include "components/switch/GravitySwitchComp.h"

#include "characters/ItemEventData.h"
#include "components/switch/KeySwitchComp.h"
#include "components/switch/LightEffectData.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "framework/MessageId.h"
#include "skills/FlipGravityController.h"
#include "world/DetectorChangedData.h"
#include "world/Universe.h"

namespace pw {

namespace {

// Chapter 2 level 1 teaches the gravity flip: its tokens show up only once
// the skill's item is taken.
constexpr int kTeachingChapter = 2;
constexpr int kTeachingLevel = 1;
constexpr int kGravityItemType = 2;
constexpr int kItemPicked = 0;
// Both bounds are strict in getTargetGravity: 0 degrees gives Up and 180 gives Down, while 10, 90
// and 170 all give None.
constexpr float kUprightBelow = 10.0f;
constexpr float kUpsideDownAbove = 170.0f;

// One hook shared by all tokens, null until setSoundEffectHook is called, so callers test it
// before use.
GravitySwitchComp::SoundEffectHook& soundHook()
{
    static GravitySwitchComp::SoundEffectHook s_hook = nullptr;
    return s_hook;
}

} // namespace

void GravitySwitchComp::setSoundEffectHook(SoundEffectHook hook)
{
    soundHook() = hook;
}

GravitySwitchComp* GravitySwitchComp::create()
{
    return new GravitySwitchComp();
}

GravitySwitchComp::~GravitySwitchComp() = default;

Direction GravitySwitchComp::getTargetGravity(float rotationDegrees)
{
    if (rotationDegrees < kUprightBelow) return Direction::Up;
    if (rotationDegrees > kUpsideDownAbove) return Direction::Down;
    return Direction::None;
}

void GravitySwitchComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    Node* model = unit->getModel();
    KeySwitchComp::runBobAction(model);
    // Kept so that onCompExit unsubscribes from the very unit subscribed to here, without asking
    // for the owner again.
    _subscribedUnit = unit;
    unit->subscribeMessage(this, MessageId::DetectorChanged, [this](GameMessage* message) {
        if (const auto* data = message->getData<DetectorChangedData>()) onDetectorChanged(*data);
    });
    Universe* universe = Universe::getInstance();
    if (universe->getCurrentChapter() != kTeachingChapter || universe->getCurrentLevel() != kTeachingLevel) return;
    // Only the picture is hidden. The detector subscription above already stands, so a touch still
    // reaches onDetectorChanged and the skill controller gives the answer.
    if (model) model->setOpacity(0);
    _waitingForItem = true;
    universe->subscribeMessage(this, MessageId::ItemEvent, [this](GameMessage* message) {
        if (const auto* item = message->getData<ItemEventData>()) onItemEvent(item->itemType, item->itemEvent);
    });
}

void GravitySwitchComp::onItemEvent(int itemType, int itemEvent)
{
    // The flag makes this a one-time reveal: after the first matching pick-up it is false, and
    // onCompExit then has no ItemEvent subscription left to drop.
    if (!_waitingForItem || itemType != kGravityItemType || itemEvent != kItemPicked) return;
    _waitingForItem = false;
    Universe::getInstance()->unsubscribeMessage(this, MessageId::ItemEvent);
    Unit* unit = getOwner();
    if (Node* model = unit ? unit->getModel() : nullptr) {
        model->runAction(EaseSineOut::create(FadeIn::create(kFadeInDuration)));
    }
}

// Undoes onCompEnter. Both handlers capture this, so neither subscription may outlive the
// component; clearing the flag and the pointer makes a second call do nothing.
void GravitySwitchComp::onCompExit()
{
    if (_waitingForItem) Universe::getInstance()->unsubscribeMessage(this, MessageId::ItemEvent);
    _waitingForItem = false;
    if (_subscribedUnit) _subscribedUnit->unsubscribeMessage(this, MessageId::DetectorChanged);
    _subscribedUnit = nullptr;
}

bool GravitySwitchComp::onDetectorChanged(const DetectorChangedData& data)
{
    Unit* token = getOwner();
    if (data.event != DetectorChangedData::kEntered || !token) return false;
    // The angle is read at each touch, so a token turned since entering sends the hero by its
    // present rotation. None ends the test below before the skill is asked.
    const Direction target = getTargetGravity(token->getRotation());
    // The skill decides (locked, not a hero, already that way) and counts.
    if (target == Direction::None || !FlipGravityController::changeGravity(dynamic_cast<Unit*>(data.entity), target)) {
        return false;
    }
    // Sound and flash come only after the skill has accepted the change; a refused touch stays
    // silent and dark.
    if (SoundEffectHook hook = soundHook()) hook(token);
    postLightFlash(token);
    return true;
}

} // namespace pw
