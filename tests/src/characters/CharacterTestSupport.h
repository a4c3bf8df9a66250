// Two small worlds with physics, terrain, unit layers and front layers in a
// running scene, the character factory installed, a test catalogue whose hero
// is a sprite of 40 x 92 points, sounds that the silent audio back end counts,
// and frame animations made in memory. Worlds step by hand, 60 frames a second.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "audio/AudioManager.h"
#include "characters/Character.h"
#include "characters/CharacterFactory.h"
#include "characters/Hero.h"
#include "data/ChapterLevelManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "input/ControlLayer.h"
#include "persistence/UserDataManager.h"
#include "render/IndieAnimationCache.h"
#include "render/SpriteRenderComp.h"
#include "src/render/RenderTestSupport.h"
#include "src/world/TerrainTestWorld.h"
#include "world/UnitLayer.h"

namespace pw::test {

class CharacterWorldTest : public TerrainTestWorld {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        TerrainTestWorld::SetUp();
        FileUtils::getInstance().setWritablePath(scratch.path() + "data/");
        auto backend = std::make_unique<SilentAudioBackend>();
        audio = backend.get();
        AudioEngine::getInstance().useBackend(std::move(backend));
        AudioManager::getInstance().reset();
        for (const char* name : {"jump_ground", "jump_object", "fall_ground", "fall_object", "die", "win"}) {
            scratch.write(std::string("audio/ogg/") + name + ".ogg", "");
            AudioManager::getInstance().preloadSE(name, name);
        }
        AppController::getInstance()->resetForTesting();
        Universe::getInstance()->resetForTesting();
        UserDataManager::getInstance().init();
        ChapterLevelManager::getInstance().setCurrentChapterLevel(1, 2);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(kFrame);
        CharacterFactory::install();
    }

    void TearDown() override
    {
        // Units go with their layers while their worlds still stand.
        for (World* world : {black, white}) {
            if (Node* front = world ? world->getFrontLayer() : nullptr) front->removeAllChildren();
            if (UnitLayer* layer = world ? world->getUnitLayer() : nullptr) layer->Node::removeAllChildren();
        }
        UnitLayer::setUnitFactory(nullptr);
        TerrainTestWorld::TearDown();
        black = nullptr;
        white = nullptr;
        Universe::getInstance()->resetForTesting();
        Director::getInstance()->reset();
        ReleasePool::getInstance().clear();
        AppController::getInstance()->resetForTesting();
        ChapterLevelManager::getInstance().setCurrentChapterLevel(0, 0);
        AudioManager::getInstance().reset();
        AudioEngine::getInstance().useBackend(nullptr);
        FileUtils::getInstance().setWritablePath("");
    }

    // A fresh fixture for the next row of a table of cases that each need
    // their own worlds.
    void restart()
    {
        TearDown();
        SetUp();
    }

    Json::Value makeCatalogue() override
    {
        Json::Value root = TerrainTestWorld::makeCatalogue();
        Json::Value hero;
        hero["entityID"] = "character_hero_little_girl";
        hero["characterType"] = "hero";
        hero["cancontrol"] = 1;
        hero["width"] = 40;
        hero["height"] = 92;
        hero["beginID"].append(1);
        hero["render"]["renderType"] = "sprite";
        hero["render"]["textureFile"] = picture("hero.png", 20, 46);
        hero["render"]["anchor"] = "{0.5,0}";
        hero["rigidbody"]["bodyType"] = 2;
        hero["rigidbody"]["sizeFactor"] = "{0.8,1}";
        hero["movement"]["moveSpeed"] = 220;
        hero["movement"]["jumpHeight"] = 640;
        root["character"].append(hero);
        Json::Value crawler = hero;
        crawler["entityID"] = "character_crawler";
        crawler["characterType"] = "monster";
        root["character"].append(crawler);
        root["skinName"].append("");
        root["skinName"].append("_red");
        return root;
    }

    using TerrainTestWorld::picture;
    // A picture of the given size in points.
    std::string picture(const std::string& name, int width, int height)
    {
        const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        Image image(width, height, std::vector<std::uint8_t>(bytes, 200), false);
        scratch.write(name, "");
        image.saveToPNG(scratch.path() + name);
        return name;
    }

    // Both worlds from their rows (from the top), each with a unit layer and a
    // front layer hung in the running scene.
    void buildWorlds(const std::vector<std::string>& blackRows, const std::vector<std::string>& whiteRows)
    {
        const int width = static_cast<int>(blackRows.front().size());
        const int height = static_cast<int>(blackRows.size());
        makeWorlds(width, height);
        for (World* world : {black, white}) {
            // Without a map a world answers with its node's size.
            world->setContentSize(Size{kBlock * static_cast<float>(width), kBlock * static_cast<float>(height)});
            Node* front = Node::create();
            world->setFrontLayer(front);
            scene->addChild(front);
            world->addComp(UnitLayer::create());
            // In the game the universe's root holds it; a hidden twin waits here.
            scene->addChild(world->getUnitLayer());
        }
        load(black, blackRows);
        load(white, whiteRows);
        frames(1); // the terrain builds its edges
    }

    // A hero object of the map (not paired), on her feet at `feet`, idle.
    Hero* makeHero(World* world, const Vec2& feet)
    {
        auto* hero = dynamic_cast<Hero*>(world->getUnitLayer()->createHero(heroObject(feet)));
        if (hero) {
            hero->setPosition(feet);
            hero->idle();
        }
        return hero;
    }

    static VariantMap heroObject(const Vec2& feet)
    {
        VariantMap object;
        object["name"] = VariantValue("hero");
        object["x"] = VariantValue(feet.x);
        object["y"] = VariantValue(feet.y + 46.0f);
        object["width"] = VariantValue(40.0f);
        object["height"] = VariantValue(92.0f);
        return object;
    }

    // Frame animations of the given names (0.05 s a frame, two frames) for a
    // sprite character.
    static void giveAnimations(Character* character, const std::vector<std::string>& names)
    {
        auto* sprite = dynamic_cast<SpriteRenderComp*>(character->getRenderer());
        ASSERT_NE(sprite, nullptr);
        IndieAnimationCache* cache = IndieAnimationCache::create();
        for (const std::string& name : names) cache->addAnimation(name, makeAnimation(2, 0.05f));
        sprite->setAnimationCache(cache);
    }

    static void press(Direction direction, bool pressed)
    {
        DirectionInputData input{pressed ? 0 : 1, direction};
        Universe::getInstance()->postMessage(MessageId::DirectionInput, &input);
    }

    // Both worlds' frames, then the scene's (actions and animations).
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            black->update(kFrame);
            white->update(kFrame);
            Director::getInstance()->mainLoop(kFrame);
        }
    }

    // Steps until `done` holds, at most `limit` frames; false when it never did.
    template <typename Done>
    bool framesUntil(Done done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    unsigned soundCount(const std::string& name) const { return audio->getEffectPlayCount(name + ".ogg"); }

    static int stateOf(const Character* character) { return character->getCurrentState(); }
    static constexpr int state(CharacterState value) { return static_cast<int>(value); }

    Scene* scene = nullptr;
    SilentAudioBackend* audio = nullptr;
};

} // namespace pw::test
