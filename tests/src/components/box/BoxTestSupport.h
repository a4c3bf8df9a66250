// Worlds for the box tests: the character fixture plus the box-overlap system
// in both worlds, the box records of the catalogue (a 64-point picture) and
// their two sounds, and helpers to place boxes as a map would.
#pragma once

#include <string>
#include <vector>

#include "components/box/PushableComp.h"
#include "components/box/TerrainBoxComp.h"
#include "physics/AABBSystem.h"
#include "src/characters/CharacterTestSupport.h"
#include "world/Trigger.h"

namespace pw::test {

class BoxTest : public CharacterWorldTest {
protected:
    void SetUp() override
    {
        CharacterWorldTest::SetUp();
        for (const char* name : {"box_slide", "box_fall"}) {
            scratch.write(std::string("audio/ogg/") + name + ".ogg", "");
            AudioManager::getInstance().preloadSE(name, name);
        }
    }

    Json::Value makeCatalogue() override
    {
        Json::Value root = CharacterWorldTest::makeCatalogue();
        for (const char* id : {"trigger_terrain_box", "trigger_terrain_box_reverse"}) {
            Json::Value box;
            box["entityID"] = id;
            box["textureFile"] = picture("box.png", 64, 64);
            // The box's place is the middle of its bottom side, its picture's too.
            box["anchor"] = "{0.5,0}";
            box["rigidbody"]["bodyType"] = 2;
            box["rigidbody"]["sizeFactor"] = "{1,1}";
            root["trigger"].append(box);
        }
        Json::Value lever;
        lever["entityID"] = "trigger_common_switch";
        lever["textureFile"] = picture("switch.png", 64, 32);
        lever["anchor"] = "{0.5,0}";
        root["trigger"].append(lever);
        return root;
    }

    // The worlds of the rows, with box overlaps detected in both.
    void buildBoxWorlds(const std::vector<std::string>& blackRows)
    {
        buildWorlds(blackRows, complementOf(blackRows));
        for (World* world : {black, white}) world->addComp(AABBSystem::create());
    }

    // The other world's rows: the half-turned complement, as the maps are drawn.
    static std::vector<std::string> complementOf(const std::vector<std::string>& rows)
    {
        std::vector<std::string> other(rows.rbegin(), rows.rend());
        for (std::string& row : other) {
            std::reverse(row.begin(), row.end());
            for (char& cell : row) cell = cell == '#' ? '.' : '#';
        }
        return other;
    }

    // A one-cell box object in cell (column, row) of the black map.
    Trigger* makeBox(int column, int row)
    {
        VariantMap properties;
        properties["name"] = VariantValue(std::string("terrain_box"));
        properties["x"] = VariantValue(kBlock * (static_cast<float>(column) + 0.5f));
        properties["y"] = VariantValue(kBlock * (static_cast<float>(row) + 0.5f));
        properties["width"] = VariantValue(kBlock);
        properties["height"] = VariantValue(kBlock);
        auto* box = dynamic_cast<Trigger*>(black->getUnitLayer()->createTrigger(properties));
        ReleasePool::getInstance().clear();
        return box;
    }

    // A hold switch (held down while something is on it) in cell (column, row),
    // and a unit in the top left corner that it drives (a switch that drives
    // nothing stays still).
    Trigger* makeHoldSwitch(int column, int row)
    {
        VariantMap driven;
        driven["name"] = VariantValue(std::string("gate"));
        driven["switchID"] = VariantValue(1);
        driven["x"] = VariantValue(kBlock * 0.5f);
        driven["y"] = VariantValue(black->getContentSize().height - kBlock * 0.5f);
        driven["width"] = VariantValue(kBlock);
        driven["height"] = VariantValue(kBlock);
        black->getUnitLayer()->createTrigger(driven);
        VariantMap properties;
        properties["name"] = VariantValue(std::string("common_switch"));
        properties["switchType"] = VariantValue(2);
        properties["switchID"] = VariantValue(1);
        properties["x"] = VariantValue(kBlock * (static_cast<float>(column) + 0.5f));
        properties["y"] = VariantValue(kBlock * static_cast<float>(row) + 16.0f);
        properties["width"] = VariantValue(kBlock);
        properties["height"] = VariantValue(32.0f);
        auto* lever = dynamic_cast<Trigger*>(black->getUnitLayer()->createTrigger(properties));
        ReleasePool::getInstance().clear();
        return lever;
    }

    static PushableComp* pushable(Unit* box) { return box ? box->getComp<PushableComp>() : nullptr; }
    static PushableCompState boxState(Unit* box) { return pushable(box)->getState(); }

    // The mirror of a black cell in the white world.
    bool whiteHasBlockAt(int column, int row) const
    {
        const Vec2 reverse = blackTerrain()->convertToReverseCoord(Vec2{static_cast<float>(column), static_cast<float>(row)});
        return whiteTerrain()->hasTerrain(reverse);
    }
};

} // namespace pw::test
