// Worlds for the check point, danger, destination and item tests: the
// character fixture plus plain trigger units with a body, a model and a record,
// and the messages a detector would post on them.
#pragma once

#include <vector>

#include "characters/ItemEventData.h"
#include "framework/MessageId.h"
#include "physics/RigidbodyComp.h"
#include "src/characters/CharacterTestSupport.h"
#include "world/DetectorChangedData.h"

namespace pw::test {

class HazardTest : public CharacterWorldTest {
protected:
    const std::vector<std::string> kEmpty = std::vector<std::string>(6, "............");
    const std::vector<std::string> kFlat = {
        "............", "............", "............", "............", "............", "############",
    };

    void TearDown() override
    {
        Universe::getInstance()->unsubscribeAllMessages(this);
        CharacterWorldTest::TearDown();
    }

    // A static one-block unit of entity type Trigger centred at `centre`, in
    // the world's unit layer, with an empty model. `data` becomes its record.
    Unit* makeTriggerUnit(World* world, const Vec2& centre, const GameDataPtr& data = GameData::create())
    {
        Unit* unit = Unit::create(EntityType::Trigger);
        unit->initWithContext(world);
        unit->setData(data);
        Node* model = Node::create();
        unit->addChild(model);
        unit->setModel(model);
        if (RigidbodyComp* body = unit->loadRigidbody(0)) body->createBox(Size{kBlock, kBlock}, Vec2{});
        unit->setPosition(centre);
        world->getUnitLayer()->addUnit(unit);
        return unit;
    }

    static void detect(Unit* unit, int event, GameEntity* entity)
    {
        DetectorChangedData data{event, entity};
        unit->postMessage(MessageId::DetectorChanged, &data);
    }

    // Every ItemEvent from now on, as (type, event, owner).
    struct ItemRecord {
        int type;
        int event;
        Unit* owner;
        bool operator==(const ItemRecord& other) const
        {
            return type == other.type && event == other.event && owner == other.owner;
        }
    };
    void recordItemEvents()
    {
        Universe::getInstance()->subscribeMessage(this, MessageId::ItemEvent, [this](GameMessage* message) {
            const auto* item = message->getData<ItemEventData>();
            items.push_back({item->itemType, item->itemEvent, item->owner});
        });
    }

    static bool isInLayer(const World* world, int unitID)
    {
        return world->getUnitLayer()->getEntity(unitID) != nullptr;
    }

    std::vector<ItemRecord> items;
};

} // namespace pw::test
