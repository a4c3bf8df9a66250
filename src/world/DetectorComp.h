// Tells its unit when an entity its filters accept comes into the unit's body
// and when it leaves (DetectorChanged, posted on the unit), once per entity
// however many fixtures touch.
#pragma once

#include <set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "framework/Comp.h"
#include "world/DetectorFilter.h"

namespace pw {

class GameEntity;
struct GameMessage;
class Unit;

class DetectorComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)
public:
    static DetectorComp* create();
    ~DetectorComp() override;

    // Wakes the unit's body, asks it for collision messages and listens to them
    // on the unit; a unit without a body detects nothing.
    void onCompEnter() override;
    void onCompExit() override;

    // A null filter is ignored; the filter is held and told its detector.
    void addFilter(DetectorFilter* filter);
    const std::vector<RefPtr<DetectorFilter>>& getFilters() const { return _filters; }
    // True when some filter accepts the entity (none: nothing is accepted).
    bool acceptsEntity(GameEntity* entity) const;

    // Entities inside that still exist, in ascending id order.
    std::vector<GameEntity*> getEntitiesInRegion() const;
    bool isEntityInRegion(const GameEntity* entity) const;

    // The handler of RigidbodyCollide; public so that tests and relays can feed it.
    void onRigidbodyCollide(GameMessage* message);

protected:
    DetectorComp() = default;

private:
    std::vector<RefPtr<DetectorFilter>> _filters;
    std::set<int> _entitiesInRegion;
};

} // namespace pw
