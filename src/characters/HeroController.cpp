// The hero controller: held buttons become walking, skill items and forced
// tutorial tips switch the level's skills, and a forced tip lets only its own
// key through to the game.
#include "characters/HeroController.h"

#include "app/AppController.h"
#include "characters/Hero.h"
#include "characters/ItemEventData.h"
#include "characters/StatusComp.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "input/ControlLayer.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"

namespace pw {

namespace {

// Ahead of the control layer, so that a forced tip can swallow a key before
// it turns into play.
constexpr int kControlFilterPriority = -2;

// Skill items; a type-4 item is a zone the blur skill works inside.
constexpr int kItemFlip = 1;
constexpr int kItemFlipGravity = 2;
constexpr int kItemClone = 3;
constexpr int kItemBlurZone = 4;
// These are itemEvent values, telling what happened to an item; the constants above are its type.
constexpr int kItemPicked = 0;
constexpr int kItemLeft = 1;
constexpr int kItemRemoved = 2;

// Tip types are numbered apart from item types: flip is tip 2 but item 1, while clone and blur are
// 3 and 4 in both.
constexpr int kTipsFlip = 2;
constexpr int kTipsClone = 3;
constexpr int kTipsBlur = 4;
constexpr int kTipsJump = 1;
constexpr int kTipsLeft = 5;
constexpr int kTipsRight = 6;

// Gives the slot in _pressedDirections, or -1 for a direction outside its four entries. Callers
// must test for -1 before indexing.
int indexOf(Direction direction)
{
    const int value = static_cast<int>(direction);
    return value >= 0 && value < 4 ? value : -1;
}

} // namespace

HeroController* HeroController::create(ControllerManager* manager)
{
    auto* controller = new HeroController();
    controller->init(manager);
    return controller;
}

bool HeroController::init(ControllerManager* manager)
{
    // May be null here; onCompEnter then looks up the application's manager.
    _controllerManager = manager;
    return true;
}

HeroController::~HeroController() = default;

// The handlers capture this object directly, so onCompExit has to remove them from both buses, the
// universe and the controller manager.
void HeroController::onCompEnter()
{
    Universe* universe = Universe::getInstance();
    universe->subscribeMessage(this, MessageId::DirectionInput,
                               [this](GameMessage* message) { onDirectionInput(message); });
    universe->subscribeMessage(this, MessageId::ItemEvent, [this](GameMessage* message) { onItemEvent(message); });
    universe->subscribeMessage(this, MessageId::TipsStateChanged,
                               [this](GameMessage* message) { onTipsStateChanged(message); });
    if (!_controllerManager) {
        _controllerManager = dynamic_cast<ControllerManager*>(AppController::getInstance()->getControllerManager());
    }
    // With no manager there is no key filter, but directions, items and tips still arrive through
    // the universe.
    if (_controllerManager) {
        _controllerManager->subscribeMessage(
            this, MessageId::ControlEvent, [this](GameMessage* message) { onControlEvent(message); },
            kControlFilterPriority);
    }
}

void HeroController::onCompExit()
{
    Universe::getInstance()->unsubscribeAllMessages(this);
    if (_controllerManager) _controllerManager->unsubscribeAllMessages(this);
}

void HeroController::onCompUpdate(float /*dt*/)
{
    // Without control the hero keeps whatever movement she has.
    if (!isEnable()) return;
    Character* hero = getOwner();
    const bool left = isDirectionControl(Direction::Left);
    const bool right = isDirectionControl(Direction::Right);
    // Both buttons held cancel out, exactly like neither held.
    if (left == right) {
        hero->stopMove();
        return;
    }
    // Screen left stays screen left whichever way her gravity pulls.
    const Direction screen = left ? Direction::Left : Direction::Right;
    const StatusComp* status = hero->getUnitStatus();
    hero->move(status ? status->convertDirectionToRelative(screen) : screen);
}

// Tells the hero being played from a twin in the other world: her world must be the universe's
// current one and its unit layer must name her as its hero.
bool HeroController::isCurrent() const
{
    Character* hero = getOwner();
    World* world = hero ? hero->getWorld() : nullptr;
    if (!world || world != Universe::getInstance()->getCurrentWorld()) return false;
    const UnitLayer* layer = world->getUnitLayer();
    return layer && layer->getHero() == hero;
}

bool HeroController::isEnable() const
{
    const Character* hero = getOwner();
    return hero && Universe::getInstance()->isEnable() && hero->getCanControl() && isCurrent();
}

// The raw button state, true even while the hero cannot be controlled; isDirectionControl adds
// that condition.
bool HeroController::isPressed(Direction direction) const
{
    const int index = indexOf(direction);
    return index >= 0 && _pressedDirections[static_cast<std::size_t>(index)];
}

bool HeroController::isDirectionControl(Direction direction) const
{
    return isPressed(direction) && isEnable();
}

void HeroController::jump()
{
    // A jump asked for while the hero is not enabled is dropped, not kept for later.
    if (isEnable()) getOwner()->jump();
}

// Works without isEnable, so it also stops a hero who is not current. Only a new press message
// fills the array again, so a button still held down counts as released until then.
void HeroController::stop()
{
    if (Character* hero = getOwner()) hero->stopMove();
    _pressedDirections.fill(false);
}

// Forcing a tip also unlocks its skill, since the player is about to need it: type 3 sets
// s_skillCloned and lets only Y through. The skill stays on when the tip ends.
void HeroController::inForceTips(int type)
{
    // Clears the held directions first; otherwise a button held when the tip appears would keep
    // her walking, as the filter may hold back its release.
    stop();
    switch (type) {
    case kTipsFlip:
        Hero::s_skillFlip = true;
        _forcedKey = ControllerKey::B;
        break;
    case kTipsClone:
        Hero::s_skillCloned = true;
        _forcedKey = ControllerKey::Y;
        break;
    case kTipsBlur:
        Hero::s_skillBlurTerrain = true;
        _forcedKey = ControllerKey::X;
        break;
    case kTipsJump:
    case kTipsLeft:
    case kTipsRight: break;
    default: _forcedKey = ControllerKey::None; break;
    }
}

// Lifts the key filter whatever the type, and leaves the skill switches alone.
void HeroController::outForceTips(int /*type*/)
{
    _forcedKey = ControllerKey::None;
}

void HeroController::onDirectionInput(GameMessage* message)
{
    const auto* data = message ? message->getData<DirectionInputData>() : nullptr;
    if (!data) return;
    const int index = indexOf(data->direction);
    if (index < 0) return;
    // State 0 means pressed, any other value released. This is recorded even while the hero is not
    // enabled, so a button pressed during a scene starts her walking once control returns.
    _pressedDirections[static_cast<std::size_t>(index)] = data->state == 0;
}

void HeroController::onItemEvent(GameMessage* message)
{
    const auto* data = message ? message->getData<ItemEventData>() : nullptr;
    // Items picked up by someone else are ignored, but the switches are static members of Hero, so
    // a change made here holds for both heroes of a pair.
    if (!data || !getOwner() || data->owner != getOwner()) return;
    if (data->itemEvent == kItemPicked) {
        switch (data->itemType) {
        case kItemFlip: Hero::s_skillFlip = true; break;
        case kItemFlipGravity: Hero::s_skillFlipGravity = true; break;
        case kItemClone: Hero::s_skillCloned = true; break;
        case kItemBlurZone: Hero::s_skillBlurTerrain = true; break;
        // Types 5 to 7 end up here; Hero::onItemEvent answers those.
        default: break;
        }
    } else if (data->itemType == kItemBlurZone) {
        // Leaving the zone takes the skill away; once the zone itself is gone
        // the skill stays.
        if (data->itemEvent == kItemLeft) Hero::s_skillBlurTerrain = false;
        if (data->itemEvent == kItemRemoved) Hero::s_skillBlurTerrain = true;
    }
}

void HeroController::onTipsStateChanged(GameMessage* message)
{
    const auto* data = message ? message->getData<TipsStateChangedData>() : nullptr;
    if (!data) return;
    // Hidden or removed ends the forcing and 3 starts it. State 0, a tip merely shown, changes
    // nothing, so all keys keep working beside it.
    if (data->state == 1 || data->state == 2) {
        outForceTips(data->tipsType);
    } else if (data->state == 3) {
        inForceTips(data->tipsType);
    }
}

void HeroController::onControlEvent(GameMessage* message)
{
    const auto* data = message ? message->getData<ControllerEventData>() : nullptr;
    if (!data || _forcedKey == ControllerKey::None) return;
    // Stopping the message keeps it from the subscribers that come after this one, such as the
    // control layer. With the flip tip forced, B passes and Y is stopped; with no forced key the
    // line above lets everything through.
    if (data->getKey() != _forcedKey) message->stop = true;
}

} // namespace pw
