// A section of the test assets running headless with the game's character
// factory, for the skills: sounds counted by the silent back end (the skills'
// sounds registered over empty files) and the hero walked by held directions.
// Keys go in as the level's own key actions (Universe::onBlurKey...).
#pragma once

#include <memory>
#include <string>

#include "characters/CharacterFactory.h"
#include "characters/Hero.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "framework/MessageId.h"
#include "input/ControlLayer.h"
#include "skills/SkillSystem.h"
#include "src/world/LevelFixture.h"
#include "ui/RefusalCue.h"

namespace pw::test {

class SkillLevelTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        auto backend = std::make_unique<SilentAudioBackend>();
        audio = backend.get();
        AudioEngine::getInstance().useBackend(std::move(backend));
        for (const char* name : {"cloned", "blur", refusalcue::kSound}) {
            scratch.write(std::string("audio/ogg/") + name + ".ogg", "");
            AudioManager::getInstance().preloadSE(name, name);
        }
        CharacterFactory::install();
    }

    void TearDown() override
    {
        LevelFixture::TearDown();
        UnitLayer::setUnitFactory(nullptr);
    }

    // Section C_L_1 of the test assets, settled for a second.
    Universe* enter(int chapter, int level)
    {
        // Reached, as entering it from the command line unlocks it.
        UserDataManager::getInstance().setSection(chapter, level, 1);
        ChapterLevelManager::getInstance().setCurrentChapterLevel(chapter, level);
        Universe* universe = startLevel();
        step(60);
        return universe;
    }

    static Hero* hero() { return dynamic_cast<Hero*>(Universe::getInstance()->getCurrentHero()); }
    static SkillSystem* skills() { return Universe::getInstance()->getSkillSystem(); }

    // A direction held (state 0) or let go (1), as the control layer posts it.
    static void hold(Direction direction, bool held)
    {
        DirectionInputData data{held ? 0 : 1, direction};
        Universe::getInstance()->postMessage(MessageId::DirectionInput, &data);
    }

    // Holds the on-screen direction until the current hero's x passes `x`
    // (in her world), then lets go and lets her stop.
    static void walkTo(float x)
    {
        Hero* walker = hero();
        ASSERT_NE(walker, nullptr);
        const Direction way = walker->getPositionX() < x ? Direction::Right : Direction::Left;
        hold(way, true);
        for (int frame = 0; frame < 1200; ++frame) {
            const float at = walker->getPositionX();
            if (way == Direction::Right ? at >= x : at <= x) break;
            step(1);
        }
        hold(way, false);
        step(10);
    }

    static int cuesShowing()
    {
        Node* front = Universe::getInstance()->getFrontLayer();
        int count = 0;
        for (Node* child : front ? front->getChildren() : std::vector<Node*>{}) {
            count += child->getName() == refusalcue::kNodeName ? 1 : 0;
        }
        return count;
    }

    unsigned soundCount(const std::string& name) const { return audio->getEffectPlayCount(name + ".ogg"); }

    SilentAudioBackend* audio = nullptr;
};

} // namespace pw::test
