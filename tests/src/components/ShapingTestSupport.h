// Worlds for the terrain-shaping tests: the box fixture (characters, boxes,
// both worlds' terrains drawn as text and mirrored) plus the records of stone
// walls, stone circles and pillars, growers, deformers and their blocks, a
// switch to throw by hand, and the complement check of both grids.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/switch/SwitchComp.h"
#include "engine/base/Log.h"
#include "src/components/box/BoxTestSupport.h"

namespace pw::test {

class ShapingTest : public BoxTest {
protected:
    static constexpr float kStoneStep = 0.1f;

    Json::Value makeCatalogue() override
    {
        Json::Value root = BoxTest::makeCatalogue();
        for (int world : {0, 1}) {
            Json::Value block;
            block["entityID"] = "block_deformer_" + std::to_string(world);
            block["blockTexture"] = picture("block/deformer_" + std::to_string(world) + ".png");
            root["block"].append(block);
        }
        Json::Value stone;
        stone["entityID"] = "trigger_stone";
        stone["blackTextures"].append(picture("stone/black.png", 64, 64));
        stone["whiteTextures"].append(picture("stone/white.png", 64, 64));
        stone["dismissDuration"] = kStoneStep;
        stone["anchor"] = "{0,0}";
        stone["soundID"] = "stone";
        root["trigger"].append(stone);
        Json::Value grower;
        grower["entityID"] = "trigger_grower";
        grower["anchor"] = "{0,0}";
        grower["soundID"] = "grow";
        root["trigger"].append(grower);
        Json::Value deformer;
        deformer["entityID"] = "trigger_deformer";
        deformer["anchor"] = "{0.5,0.5}";
        root["trigger"].append(deformer);
        Json::Value circle;
        circle["entityID"] = "trigger_stonehenge";
        circle["anchor"] = "{0,0}";
        circle["cycleDuration"] = 1.0;
        root["trigger"].append(circle);
        Json::Value pillar;
        pillar["entityID"] = "trigger_stonepillar";
        pillar["textureFile"] = picture("stone/pillar.png", 64, 128);
        pillar["texture"] = "stone/pillar.png";
        pillar["dropActionDuration"] = 0.1;
        root["trigger"].append(pillar);
        root["stonehenge"]["swap"].append("10");
        root["stonehenge"]["swap"].append("01");
        return root;
    }

    void SetUp() override
    {
        BoxTest::SetUp();
        for (const char* name : {"stone", "grow"}) {
            scratch.write(std::string("audio/ogg/") + name + ".ogg", "");
            AudioManager::getInstance().preloadSE(name, name);
        }
    }

    void TearDown() override
    {
        _switches.clear();
        BoxTest::TearDown();
    }

    // A map object of `name` over the cells from (column, row), `columns` by
    // `rows`, in `world`, with further properties.
    Trigger* makeObject(World* world, const std::string& name, int column, int row, int columns, int rows,
                        const VariantMap& extra = {})
    {
        VariantMap properties = extra;
        properties["name"] = VariantValue(name);
        properties["x"] = VariantValue(kBlock * (static_cast<float>(column) + static_cast<float>(columns) / 2.0f));
        properties["y"] = VariantValue(kBlock * (static_cast<float>(row) + static_cast<float>(rows) / 2.0f));
        properties["width"] = VariantValue(kBlock * static_cast<float>(columns));
        properties["height"] = VariantValue(kBlock * static_cast<float>(rows));
        auto* made = dynamic_cast<Trigger*>(world->getUnitLayer()->createTrigger(properties));
        ReleasePool::getInstance().clear();
        return made;
    }

    // A switch of that id turned on or off, as a lever would announce it.
    void throwSwitch(int switchID, SwitchComp::State state)
    {
        if (_switches.empty() || _switches.back()->getSwitchID() != switchID) {
            VariantMap record;
            record["switchID"] = VariantValue(switchID);
            _switches.emplace_back(SwitchComp::create(GameData::create(record)));
        }
        _switches.back()->changeState(state);
    }

    // Empty when every black cell is solid exactly when its white reverse is
    // open; else the first cell that is not.
    std::string complementFault() const
    {
        for (int y = 0; y < blackTerrain()->getMapHeight(); ++y) {
            for (int x = 0; x < blackTerrain()->getMapWidth(); ++x) {
                const Vec2 cell{static_cast<float>(x), static_cast<float>(y)};
                if (blackTerrain()->hasTerrain(cell) == whiteTerrain()->hasTerrain(blackTerrain()->convertToReverseCoord(cell))) {
                    return "black cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        return {};
    }

    bool blackHas(int column, int row) const
    {
        return blackTerrain()->hasTerrain(Vec2{static_cast<float>(column), static_cast<float>(row)});
    }

    static int flipHolds()
    {
        int holds = 0;
        for (const auto& [id, count] : Universe::getInstance()->getFlipRefs()) holds += count;
        return holds;
    }

    // What `run` logs at warning level.
    template <typename Run>
    static std::string warningsOf(Run run)
    {
        const LogLevel level = getLogLevel();
        setLogLevel(LogLevel::Warning);
        testing::internal::CaptureStderr();
        run();
        const std::string log = testing::internal::GetCapturedStderr();
        setLogLevel(level);
        return log;
    }

    // Frames for that many seconds.
    void seconds(float duration) { frames(static_cast<int>(duration * 60.0f + 0.5f)); }

private:
    std::vector<std::unique_ptr<SwitchComp>> _switches;
};

} // namespace pw::test
