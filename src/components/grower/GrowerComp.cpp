// A grower's rectangle, its switch and the growth. The flip is held for each
// growth separately (Universe counts the holds), so a second switch-on while
// the first growth still holds it keeps the flip locked until both are done.
#include "components/grower/GrowerComp.h"

#include <cmath>

#include "components/ObjectDescription.h"
#include "components/effects/SoundEffectComp.h"
#include "components/grower/GrowerUnit.h"
#include "components/switch/SwitchComp.h"
#include "components/switch/SwitchStateChangedData.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "framework/MessageId.h"
#include "world/GameTerrain.h"
#include "world/Universe.h"

namespace pw {

namespace {

// Turns a map rectangle into a grid of cells and makes them appear when the matching switch goes
// on. onCompEnter() converts the record's size and position to block coordinates, creates the
// cells and then either shows them at once, if the record says they were grown, or subscribes to
// switch changes. grow() staggers the cells by row, takes a hold on the flip and leaves an action
// on the unit to give it back. _holds counts what is still owed, so that onCompExit() can return
// holds whose action it has just stopped.
constexpr float kOriginInset = 10.0f;
// A rectangle larger than this on a side is a broken map, not a level.
constexpr float kMaxSide = 4096.0f;

} // namespace

GrowerComp* GrowerComp::create()
{
    auto* comp = new GrowerComp();
    if (!comp->init()) {
        delete comp;
        return nullptr;
    }
    return comp;
}

GameTerrain* GrowerComp::getGrowerTerrain() const
{
    Unit* unit = getOwner();
    return unit ? unit->getTerrain() : nullptr;
}

void GrowerComp::onCompEnter()
{
    Unit* unit = getOwner();
    GameTerrain* terrain = getGrowerTerrain();
    if (!unit || !unit->getData() || !terrain) return;
    const GameDataPtr& data = unit->getData();
    _switchID = data->getInt("switchID", -1);
    const Size& block = terrain->getBlockSize();
    // Both sides are divisors below, so a terrain without a block size ends the setup here.
    if (block.width <= 0.0f || block.height <= 0.0f) return;
    // A partly covered block counts as a whole one: a width of 130 over blocks of 64 gives 3
    // columns.
    _size = Size{std::ceil(data->getFloat("width", 0.0f) / block.width),
                 std::ceil(data->getFloat("height", 0.0f) / block.height)};
    // The inset moves the point into the rectangle, so a corner placed exactly on a block border,
    // or slightly short of it, is not taken for the neighbouring block.
    _origin = terrain->convertPosToCoord(unit->getPosition() + Vec2{kOriginInset, kOriginInset});
    // The last cell is inclusive: origin (4, 2) with 3 columns and 2 rows ends at (6, 3). With
    // both opposite corners in the map, the cells between them are too.
    const Vec2 last{_origin.x + _size.width - 1.0f, _origin.y + _size.height - 1.0f};
    // The size tests are negated as a group so that NaN is refused too. They have to pass before
    // the sides are cast to int and used to reserve memory.
    if (!(_size.width >= 1.0f && _size.height >= 1.0f && _size.width <= kMaxSide && _size.height <= kMaxSide) ||
        !terrain->isInMap(_origin) || !terrain->isInMap(last)) {
        logWarning("grower " + describeObject(unit) + " does not lie inside the map; it never grows");
        // The cleared size matches the empty cell list, and that empty list is what makes grow()
        // return at once.
        _size = Size{};
        return;
    }
    const int rows = static_cast<int>(_size.height);
    const int columns = static_cast<int>(_size.width);
    _growerUnits.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    // Cells are stored row after row; grow() relies on this, as it notices a new row only by a
    // change of y between neighbours in the list.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            GrowerUnit* cell = GrowerUnit::create();
            cell->onCreate(this, _origin + Vec2{static_cast<float>(column), static_cast<float>(row)});
            _growerUnits.emplace_back(cell);
        }
    }
    // Grown once, grown for good: a recovered level shows it grown at once.
    if (data->getBool("isGrowed", false)) {
        recover();
        return;
    }
    Universe::getInstance()->subscribeMessage(this, MessageId::SwitchStateChanged,
                                              [this](GameMessage* message) { onSwitchStateChanged(message); });
    _subscribed = true;
}

void GrowerComp::onCompExit()
{
    if (_subscribed) Universe::getInstance()->unsubscribeMessage(this, MessageId::SwitchStateChanged);
    _subscribed = false;
    Unit* unit = getOwner();
    if (unit) {
        // This also stops the actions that would have released the flip, which is why the
        // remaining holds are returned by hand below.
        unit->stopAllActionsByTag(kActionTag);
        SoundEffectComp::stopOn(unit);
        // Holds whose release was waiting on the node go with it.
        for (; _holds > 0; --_holds) Universe::getInstance()->releaseFlipRef(unit);
    }
    // Each cell was given this component in onCreate(), so it is told to let go before the
    // references are dropped.
    for (const RefPtr<GrowerUnit>& cell : _growerUnits) cell->onDestroy();
    _growerUnits.clear();
}

void GrowerComp::onSwitchStateChanged(GameMessage* message)
{
    SwitchComp* changed = getChangedSwitch(message);
    // Every switch reports through the same message, so both the new state and the ID have to
    // match.
    if (changed && changed->getSwitchState() == SwitchComp::State::On && changed->getSwitchID() == _switchID) grow();
}

void GrowerComp::grow()
{
    Unit* unit = getOwner();
    if (!unit || _growerUnits.empty()) return;
    // Recorded when growth starts, not when it ends, so a level saved halfway through recovers
    // fully grown.
    if (const GameDataPtr& data = unit->getData()) data->putBool("isGrowed", true);
    float delay = 0.0f;
    float previousRow = 0.0f;
    for (const RefPtr<GrowerUnit>& cell : _growerUnits) {
        // Cells of one row share a delay. With the origin on row 5 and three rows, the delays are
        // 0.2, 0.4 and 0.6 s, and the hold taken below is released after 1.1 s.
        if (cell->getCoord().y != previousRow) delay += kRowDelay;
        previousRow = cell->getCoord().y;
        cell->appear(delay);
    }
    Universe::getInstance()->retainFlipRef(unit);
    ++_holds;
    SoundEffectComp::playOn(unit);
    Action* release = Sequence::create(DelayTime::create(delay + kHoldAfterGrowth), CallFunc::create([this] {
                                           Unit* owner = getOwner();
                                           if (!owner || _holds <= 0) return;
                                           --_holds;
                                           Universe::getInstance()->releaseFlipRef(owner);
                                           SoundEffectComp::stopOn(owner);
                                       }));
    // The callback captures this; the tag lets onCompExit() stop it before the component goes.
    release->setTag(kActionTag);
    unit->runAction(release);
}

void GrowerComp::recover()
{
    // Set ahead of the loop, so getGrowDuration() already answers 0 while the cells appear.
    _growDuration = 0.0f;
    for (const RefPtr<GrowerUnit>& cell : _growerUnits) cell->appear(0.0f);
}

} // namespace pw
