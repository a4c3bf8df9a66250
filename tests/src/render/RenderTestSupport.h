// What the render tests share: an entity that is also a node (as units are),
// a running scene to hang it in, frames stepped at 60 Hz, pictures made in
// memory and a log of the animation-state messages an entity hears.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "framework/MessageId.h"
#include "render/AnimationStateData.h"
#include "world/GameEntity.h"

namespace pw::test {

class NodeEntity : public GameEntity, public Node {
public:
    static NodeEntity* create()
    {
        auto* entity = new NodeEntity();
        entity->init();
        entity->autorelease();
        return entity;
    }
    // Components reach back into the node while they leave.
    ~NodeEntity() override
    {
        clearAllComps();
        clearAllHandlers();
    }
};

// "Started walk", "Finished walk", in the order they were posted.
// The entity must outlive the log.
class StateLog {
public:
    explicit StateLog(GameEntity* entity) : _entity(entity)
    {
        entity->subscribeMessage(this, MessageId::AnimationStateChanged, [this](GameMessage* message) {
            const auto* data = message->getData<AnimationStateData>();
            entries.push_back(std::string(data->state == 0 ? "Started " : data->state == 3 ? "Finished " : "? ") +
                              data->name);
        });
    }
    // Animations stopped while the scene is torn down post after the test body.
    ~StateLog() { _entity->unsubscribeMessage(this, MessageId::AnimationStateChanged); }
    StateLog(const StateLog&) = delete;
    StateLog& operator=(const StateLog&) = delete;

    int count(const std::string& entry) const
    {
        int n = 0;
        for (const std::string& e : entries) n += e == entry ? 1 : 0;
        return n;
    }
    std::vector<std::string> entries;

private:
    GameEntity* _entity;
};

// `count` frames side by side in one texture, each 10 x 10 (autoreleased).
inline std::vector<SpriteFrame*> makeFrames(int count)
{
    Texture2D* texture = Texture2D::createWithSize("", 10 * count, 10);
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(SpriteFrame::create(texture, Rect{static_cast<float>(10 * i), 0, 10, 10}));
    }
    return frames;
}

// `count` frames of one unit at `delay` seconds: a pass lasts count x delay.
inline Animation* makeAnimation(int count, float delay)
{
    return Animation::createWithSpriteFrames(makeFrames(count), delay);
}

class RenderSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _searchPaths = FileUtils::getInstance().getSearchPaths();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop();
        entity = NodeEntity::create();
        scene->addChild(entity);
    }
    void TearDown() override
    {
        Director::getInstance()->reset();
        ReleasePool::getInstance().clear();
        FileUtils::getInstance().setSearchPaths(_searchPaths);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    Scene* scene = nullptr;
    NodeEntity* entity = nullptr;

private:
    std::vector<std::string> _searchPaths;
};

} // namespace pw::test
