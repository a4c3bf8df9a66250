// Items: what happens when something enters or leaves one (an ItemEvent on the
// universe, the pick-up light, removal), pieces collected in an earlier attempt
// vanishing at level start, and the blur zone going once a blur is made.
#include "components/hazard/ItemComp.h"

#include "characters/ItemEventData.h"
#include "components/effects/SoundEffectComp.h"
#include "components/switch/LightEffectData.h"
#include "engine/actions/Actions.h"
#include "framework/GameMessage.h"
#include "framework/MessageId.h"
#include "persistence/UserDataManager.h"
#include "skills/SkillMessages.h"
#include "ui/PiecesProgress.h"
#include "world/DetectorChangedData.h"
#include "world/Universe.h"

namespace pw {

namespace {

// One full bob takes 4 seconds, 2 up by 20 units and 2 back down.
constexpr float kBobSeconds = 2.0f;
const Vec2 kBobOffset{0.0f, 20.0f};
// A level whose single piece item carries both of its pieces.
constexpr int kBothPieces = 3;

} // namespace

ItemComp* ItemComp::create(const GameDataPtr& data)
{
    auto* comp = new ItemComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool ItemComp::init(const GameDataPtr& data)
{
    // A missing record or a missing "ItemType" gives type 0, which matches none of the kType
    // constants. Such an item still reports entries and is removed by the first one.
    _type = data ? data->getInt("ItemType", 0) : 0;
    return true;
}

ItemComp::~ItemComp()
{
    dropSubscriptions();
}

GameEntity* ItemComp::getItemOwner() const
{
    // A negative id means nothing has entered yet. Otherwise the entity is looked up afresh on
    // each call, so the result should not be kept.
    return _itemOwnerID < 0 ? nullptr : GameEntity::getEntityByID(_itemOwnerID);
}

void ItemComp::onCompEnter()
{
    Unit* unit = getOwner();
    if (!unit) return;
    _subscribedUnit = unit;
    unit->subscribeMessage(this, MessageId::DetectorChanged, [this](GameMessage* message) {
        if (const auto* data = message->getData<DetectorChangedData>()) onDetectorChanged(*data);
    });
    if (_type == kTypePieces) setupPiece();
    if (_type == kTypeBlurZone && !_removed) {
        _subscribedUniverse = Universe::getInstance();
        _subscribedUniverse->subscribeMessage(this, MessageId::BlurTerrainChanged, [this](GameMessage* message) {
            if (const auto* data = message->getData<BlurTerrainChangedData>()) onBlurTerrainChanged(*data);
        });
    }
}

void ItemComp::onCompExit()
{
    dropSubscriptions();
}

void ItemComp::setupPiece()
{
    Unit* unit = getOwner();
    if (Node* model = unit->getModel()) {
        // The two moves are exact opposites, so each cycle ends where it began and the endless
        // repeat does not carry the model away.
        model->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(kBobSeconds, kBobOffset)),
                                                                EaseSineInOut::create(MoveBy::create(kBobSeconds, -kBobOffset)))));
    }
    const GameDataPtr& record = unit->getData();
    const int pieces = record ? record->getInt("pieces", 0) : 0;
    // "pieces" is a bit mask: 1 is the first piece, 2 the second, 3 both. An item holding both is
    // a single pick-up, hence a total of 1.
    if (pieces == kBothPieces) {
        if (PiecesProgress* overlay = Universe::getInstance()->getPiecesProgress()) overlay->setTotal(1);
    }
    const UserDataManager& user = UserDataManager::getInstance();
    const int collected = (user.getFirstPiecePicked() ? 1 : 0) + (user.getSecondPiecePicked() ? 2 : 0);
    // Any shared bit counts as taken. With the first piece picked, collected is 1: an item with
    // pieces 1 or 3 goes, while one with pieces 2 gives 2 & 1 = 0 and stays.
    if ((pieces & collected) != 0) {
        // Taken in an earlier attempt: gone before the player sees it, and no
        // message, since nothing was picked up now.
        _removed = true;
        unit->removeFromParentDelay();
    }
}

void ItemComp::postMessage(int event)
{
    Unit* unit = getOwner();
    ItemEventData record;
    record.itemType = _type;
    record.itemEvent = event;
    // Null when nothing has entered yet, when the entity has gone, or when it is not a Unit. The
    // record is a local, so its address is good only during this call.
    record.owner = dynamic_cast<Unit*>(getItemOwner());
    if (unit) record.itemData = unit->getData();
    Universe::getInstance()->postMessage(MessageId::ItemEvent, &record);
}

void ItemComp::removeItemDelay()
{
    if (_removed) return;
    // Set before the message is posted, so a handler that leads back here returns at once and the
    // removal is announced a single time.
    _removed = true;
    postMessage(kEventRemoved);
    dropSubscriptions();
    if (Unit* unit = getOwner()) unit->removeFromParentDelay();
}

void ItemComp::onDetectorChanged(const DetectorChangedData& data)
{
    // Two arrivals in one step: the first took the item.
    if (_removed || !data.entity) return;
    if (data.event == DetectorChangedData::kEntered) {
        // Stored first because postMessage looks the owner up through this id. An ordinary item
        // then posts Entered and Removed in a row; a blur zone posts Entered and stays.
        _itemOwnerID = data.entity->getEntityID();
        postMessage(kEventEntered);
        if (Unit* unit = getOwner()) {
            SoundEffectComp::playOn(unit);
            postLightFlash(unit);
        }
        if (_type != kTypeBlurZone) removeItemDelay();
    } else if (data.event == DetectorChangedData::kLeft && _type == kTypeBlurZone) {
        postMessage(kEventLeft);
    }
}

void ItemComp::onBlurTerrainChanged(const BlurTerrainChangedData& data)
{
    if (data.hasBlur) removeItemDelay();
}

void ItemComp::dropSubscriptions()
{
    // Clearing each pointer makes repeated calls harmless: removal, exit and the destructor all
    // come through here.
    if (_subscribedUnit) _subscribedUnit->unsubscribeAllMessages(this);
    _subscribedUnit = nullptr;
    if (_subscribedUniverse) _subscribedUniverse->unsubscribeAllMessages(this);
    _subscribedUniverse = nullptr;
}

} // namespace pw
