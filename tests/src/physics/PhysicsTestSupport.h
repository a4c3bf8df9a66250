// Shared by the physics and block-edge tests: a bare world with the systems a
// test attaches, and a small entity that is a scene node, like the game's units.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Node.h"
#include "framework/GameMessage.h"
#include "world/GameEntity.h"
#include "world/World.h"

namespace pw::test {

class TestEntity : public GameEntity, public Node {
public:
    static RefPtr<TestEntity> make(World* world)
    {
        auto* entity = new TestEntity();
        entity->Node::init();
        entity->initWithContext(world);
        RefPtr<TestEntity> held(entity);
        entity->release();
        return held;
    }

    // Units move their body from their own setter; counting its calls shows
    // whether synchronisation went round through it.
    void setPosition(const Vec2& position) override
    {
        ++overriddenMoves;
        Node::setPosition(position);
    }
    using Node::setPosition;

    ~TestEntity() override
    {
        clearAllComps();
        clearAllHandlers();
    }

    int overriddenMoves = 0;

private:
    TestEntity() = default;
};

// A world with no components, kept by the test (the pool's reference dropped).
inline RefPtr<World> makeBareWorld()
{
    RefPtr<World> world(World::createBare(WorldType::Black));
    ReleasePool::getInstance().clear();
    return world;
}

// Records every message of one id posted on an entity, by copy.
template <typename Record>
class MessageLog {
public:
    MessageLog(GameEntity* entity, int id) : _entityID(entity->getEntityID()), _id(id)
    {
        entity->subscribeMessage(this, id, [this](GameMessage* message) {
            records.push_back(*message->getData<Record>());
            if (onMessage) onMessage(records.back());
        });
        entity->updateHandlers();
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    // The entity may outlive the log (or be gone already).
    ~MessageLog()
    {
        if (GameEntity* entity = GameEntity::getEntityByID(_entityID)) entity->forceRemoveHandler(this, _id);
    }

    std::vector<Record> records;
    std::function<void(const Record&)> onMessage;

private:
    int _entityID;
    int _id;
};

} // namespace pw::test
