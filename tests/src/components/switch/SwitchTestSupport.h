// Switch units for the switch tests: plain units with a record, driven by
// DetectorChanged posted by hand (as the detector does), and a log of the
// universe's SwitchStateChanged messages.
#pragma once

#include <string>
#include <vector>

#include "components/switch/SwitchComp.h"
#include "components/switch/SwitchStateChangedData.h"
#include "engine/base/RefPtr.h"
#include "framework/MessageId.h"
#include "src/world/LevelFixture.h"
#include "world/DetectorChangedData.h"
#include "world/Unit.h"
#include "world/Universe.h"

namespace pw::test {

class SwitchFixture : public LevelFixture {
protected:
    struct Change {
        int switchID;
        SwitchComp::State state;
        SwitchComp* source;
    };

    void SetUp() override
    {
        LevelFixture::SetUp();
        Universe::getInstance()->subscribeMessage(this, MessageId::SwitchStateChanged, [this](GameMessage* message) {
            if (SwitchComp* changed = getChangedSwitch(message)) {
                changes.push_back({changed->getSwitchID(), changed->getSwitchState(), changed});
            }
        });
    }

    void TearDown() override
    {
        Universe::getInstance()->unsubscribeAllMessages(this);
        units.clear();
        LevelFixture::TearDown();
    }

    // A unit kept alive by the fixture.
    Unit* makeUnit(EntityType type, const GameDataPtr& data = nullptr)
    {
        Unit* unit = Unit::create(type);
        units.emplace_back(unit);
        if (data) unit->setData(data);
        return unit;
    }

    // A hero-typed character (the hero or her clone).
    Unit* makeHero()
    {
        Unit* hero = makeUnit(EntityType::Character);
        hero->markAsHero();
        return hero;
    }

    static GameDataPtr record(int switchID, int switchType)
    {
        VariantMap map;
        map["switchID"] = VariantValue(switchID);
        map["switchType"] = VariantValue(switchType);
        return GameData::create(map);
    }

    static void arrive(Unit* detector, GameEntity* entity) { post(detector, DetectorChangedData::kEntered, entity); }
    static void leave(Unit* detector, GameEntity* entity) { post(detector, DetectorChangedData::kLeft, entity); }
    static void post(Unit* detector, int event, GameEntity* entity)
    {
        DetectorChangedData data{event, entity};
        detector->postMessage(MessageId::DetectorChanged, &data);
    }

    std::vector<Change> changes;
    std::vector<RefPtr<Unit>> units;
};

} // namespace pw::test
