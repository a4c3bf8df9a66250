// Worlds for the moving pieces' tests: the box worlds (boxes, hold switches,
// a hero) plus the raft registry in both, the catalogue records of rafts,
// raft switches, elevators, floating platforms, glass, elastomers and
// dominoes with pictures of their real sizes, and a helper that places any of
// them over a rectangle of cells as a map object would.
#pragma once

#include <string>
#include <vector>

#include "physics/RaftComp.h"
#include "physics/RaftSystem.h"
#include "src/components/box/BoxTestSupport.h"
#include "world/Trigger.h"

namespace pw::test {

class MovingTest : public BoxTest {
protected:
    Json::Value makeCatalogue() override
    {
        Json::Value root = BoxTest::makeCatalogue();
        Json::Value raft;
        raft["entityID"] = "trigger_raft";
        raft["normalTextures"].append(picture("raft.png", 128, 32));
        raft["pressedTexture"] = picture("raft_on.png", 128, 32);
        raft["width"] = 128;
        raft["height"] = 32;
        raft["anchor"] = "{0.5,0}";
        raft["moveSpeed"] = 2;
        root["trigger"].append(raft);
        Json::Value raftSwitch;
        raftSwitch["entityID"] = "trigger_raft_switch";
        raftSwitch["normalTextures"].append(picture("raft_switch.png", 64, 32));
        raftSwitch["pressedTexture"] = picture("raft_switch_on.png", 64, 32);
        raftSwitch["anchor"] = "{0.5,0}";
        root["trigger"].append(raftSwitch);
        Json::Value elevator;
        elevator["entityID"] = "trigger_elevator";
        elevator["spawnOrigin"] = "{0,0}";
        elevator["speed"] = 128;
        elevator["triggerInterval"] = 2.0;
        root["trigger"].append(elevator);
        for (const char* kind : {"floating", "glass"}) {
            Json::Value record;
            record["entityID"] = std::string("trigger_") + kind;
            record["textureFile"] = picture(std::string(kind) + ".png", 128, 32);
            record["anchor"] = "{0.5,0}";
            root["trigger"].append(record);
        }
        Json::Value elastomer;
        elastomer["entityID"] = "trigger_elastomer";
        elastomer["textureFile"] = picture("elastomer.png", 64, 64);
        root["trigger"].append(elastomer);
        Json::Value edge;
        edge["entityID"] = "trigger_elastic_edge";
        for (int i = 0; i < 5; ++i) edge["edgeTextures"].append(picture("edge_" + std::to_string(i) + ".png", 64, 8));
        root["trigger"].append(edge);
        Json::Value domino;
        domino["entityID"] = "trigger_domino";
        root["trigger"].append(domino);
        Json::Value item;
        item["entityID"] = "trigger_domino_item";
        item["textureFile"] = picture("domino.png", 128, 128);
        item["anchor"] = "{0.5,0}";
        root["trigger"].append(item);
        return root;
    }

    // 16 cells wide and `height` high, open but for the ground along the bottom row.
    static std::vector<std::string> openRows(int height)
    {
        std::vector<std::string> rows(static_cast<std::size_t>(height - 1), std::string(16, '.'));
        rows.emplace_back(16, '#');
        return rows;
    }

    // The box worlds, each with its raft registry.
    void buildMovingWorlds(const std::vector<std::string>& blackRows)
    {
        buildBoxWorlds(blackRows);
        for (World* world : {black, white}) world->addComp(RaftSystem::create());
    }

    // A `name` object over `columns` x `rows` cells from cell (column, row) of
    // `world` (black by default), with `properties` on top.
    Trigger* place(const std::string& name, float column, float row, float columns, float rows,
                   VariantMap properties = {}, World* world = nullptr)
    {
        VariantMap object;
        object["name"] = VariantValue(name);
        object["x"] = VariantValue(kBlock * (column + columns * 0.5f));
        object["y"] = VariantValue(kBlock * (row + rows * 0.5f));
        object["width"] = VariantValue(kBlock * columns);
        object["height"] = VariantValue(kBlock * rows);
        for (const auto& [key, value] : properties) object[key] = value;
        World* target = world ? world : black;
        auto* trigger = dynamic_cast<Trigger*>(target->getUnitLayer()->createTrigger(object));
        ReleasePool::getInstance().clear();
        return trigger;
    }

    // A raft two cells wide and half a cell high lying on row `row`.
    Trigger* makeRaft(float column, float row, VariantMap properties)
    {
        return place("raft", column, row, 2.0f, 0.5f, std::move(properties));
    }

    static RaftComp* raftOf(Unit* unit) { return unit ? unit->getComp<RaftComp>() : nullptr; }

    static VariantMap props(std::initializer_list<std::pair<const char*, VariantValue>> list)
    {
        VariantMap map;
        for (const auto& [key, value] : list) map[key] = value;
        return map;
    }
};

} // namespace pw::test
