// A black and a white world with just what a terrain needs (physics, surface
// layer, terrain), maps drawn as text, and scratch pictures for the blocks and
// the mud. Installs the worlds in the universe and the records in the
// catalogue, and puts both back as they were.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <json/value.h>

#include "data/DataManager.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "framework/MessageId.h"
#include "physics/PhysicsSystem.h"
#include "tests/engine/platform/ScratchDir.h"
#include "world/GameTerrain.h"
#include "world/SurfaceLayer.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw::test {

class TerrainTestWorld : public ::testing::Test {
protected:
    static constexpr float kBlock = 64.0f;

    // Override to build the worlds without physics.
    virtual bool wantsPhysics() const { return true; }

    void SetUp() override
    {
        _searchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().addSearchPath(scratch.path(), true);
        DataManager* data = DataManager::getInstance();
        _hadCatalogue = data->getIsLoaded();
        if (_hadCatalogue) _savedCatalogue = data->getRoot();
        data->unload();
        data->loadFromJson(makeCatalogue());
    }

    void TearDown() override
    {
        Universe* universe = Universe::getInstance();
        universe->setWorld(WorldType::Black, nullptr);
        universe->setWorld(WorldType::White, nullptr);
        // Autoreleased worlds and blocks go now, not at some later test's frame.
        ReleasePool::getInstance().clear();
        DataManager::getInstance()->unload();
        if (_hadCatalogue) DataManager::getInstance()->loadFromJson(_savedCatalogue);
        FileUtils::getInstance().setSearchPaths(_searchPaths);
    }

    // Pictures for the blocks and for grass 0..6, side and bottom mud 0..2.
    virtual Json::Value makeCatalogue()
    {
        Json::Value root;
        Json::Value blackBlock;
        blackBlock["entityID"] = "block_0";
        blackBlock["blockTexture"] = picture("block/black.png");
        Json::Value whiteBlock;
        whiteBlock["entityID"] = "block_1";
        whiteBlock["blockTexture"] = picture("block/white.png");
        root["block"].append(blackBlock);
        root["block"].append(whiteBlock);
        root["mud"]["grassMud"] = mudRecord("mud/grass", 4, 7);
        root["mud"]["sideMud"] = mudRecord("mud/side", 3, 3);
        root["mud"]["bottomMud"] = mudRecord("mud/bottom", 3, 3);
        return root;
    }

    // `count` pictures in the record, `files` pictures on disk.
    Json::Value mudRecord(const std::string& path, int count, int files)
    {
        for (int i = 0; i < files; ++i) picture(path + "/" + std::to_string(i) + ".png");
        Json::Value record;
        record["path"] = path;
        record["startIndex"] = 0;
        record["count"] = count;
        record["createType"] = 0;
        record["useShader"] = 1;
        return record;
    }

    // A 2 x 2 PNG below the scratch directory; returns its asset name.
    std::string picture(const std::string& name)
    {
        Image image(2, 2, std::vector<std::uint8_t>(16, 200), false);
        scratch.write(name, "");
        image.saveToPNG(scratch.path() + name);
        return name;
    }

    Texture2D* textureOf(const std::string& name) { return TextureCache::getInstance().addImage(name); }

    World* makeWorld(WorldType type, int width, int height)
    {
        World* world = World::createBare(type);
        Universe::getInstance()->setWorld(type, world);
        if (wantsPhysics()) world->addComp(PhysicsSystem::create(Vec2{0.0f, -1960.0f}));
        world->addComp(SurfaceLayer::create());
        world->addComp(GameTerrain::create());
        world->getGameTerrain()->onInitTerrain(Size{static_cast<float>(width), static_cast<float>(height)},
                                               Size{kBlock, kBlock});
        return world;
    }

    void makeWorlds(int width, int height)
    {
        black = makeWorld(WorldType::Black, width, height);
        white = makeWorld(WorldType::White, width, height);
    }

    GameTerrain* blackTerrain() const { return black->getGameTerrain(); }
    GameTerrain* whiteTerrain() const { return white->getGameTerrain(); }

    // Rows from the top, '#' a block, as a map is drawn; then the blocks-loaded
    // stage, as the map parser announces it.
    static void load(World* world, const std::vector<std::string>& rows)
    {
        GameTerrain* terrain = world->getGameTerrain();
        const int height = static_cast<int>(rows.size());
        for (int y = 0; y < height; ++y) {
            const std::string& row = rows[static_cast<std::size_t>(height - 1 - y)];
            for (std::size_t x = 0; x < row.size(); ++x) {
                if (row[x] == '#') terrain->createBlock(Vec2{static_cast<float>(x), static_cast<float>(y)}, false);
            }
        }
        terrain->parseBlockGroups(nullptr);
        LoadStageData stage{0};
        world->postMessage(MessageId::WorldLoadStatusChanged, &stage);
    }

    static std::vector<std::string> rowsOf(const GameTerrain* terrain)
    {
        const VariantMap dump = terrain->serialize();
        std::vector<std::string> rows;
        auto found = dump.find("blocks");
        if (found == dump.end()) return rows;
        for (const VariantValue& row : found->second.asValueVector()) rows.push_back(row.asString());
        return rows;
    }

    static GameBlock* at(const GameTerrain* terrain, float x, float y) { return terrain->getBlockByCoord(Vec2{x, y}); }

    ScratchDir scratch;
    World* black = nullptr;
    World* white = nullptr;

private:
    std::vector<std::string> _searchPaths;
    bool _hadCatalogue = false;
    Json::Value _savedCatalogue;
};

} // namespace pw::test
