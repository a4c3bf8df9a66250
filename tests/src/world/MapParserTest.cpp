// The map parser on small maps written into a scratch folder: which cells
// become blocks, where objects stand, how gids and flips are read, which tiles
// make decorations, which units the unit layer is asked for, and maps that
// cannot be trusted.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/ImageBytes.h"
#include "engine/base/Log.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/ScratchDir.h"
#include "engine/render/Sprite.h"
#include "engine/tmx/TMXGid.h"
#include "engine/tmx/TMXTestMaps.h"
#include "framework/MessageId.h"
#include "world/Decoration.h"
#include "world/DecorationLayer.h"
#include "world/GameBlock.h"
#include "world/GameTerrain.h"
#include "world/MapLimits.h"
#include "world/MapParser.h"
#include "world/Unit.h"
#include "world/UnitLayer.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {
namespace {

using test::ScratchDir;
using test::tmxMap;

// What the unit layer asked for, and in which world.
struct UnitRequest {
    // One of "character", "hero" or "trigger", after the factory method that was called. The tests
    // use it to tell a hero from other characters.
    std::string kind;
    // A null world is recorded as Black, so a Black entry alone does not prove that a world was
    // passed.
    WorldType world;
    // Held by value from the moment of the request, so the tests can read it after the loader has
    // finished.
    VariantMap properties;
};

// Each create method goes through record(), which notes the call and returns null. The tests
// therefore judge the parser by what it asks for and in which order, and no character, hero or
// trigger is built here.
class RecordingUnitFactory : public UnitFactory {
public:
    Unit* createCharacter(World* world, const GameDataPtr& data) override { return record("character", world, data); }
    Unit* createHero(World* world, const GameDataPtr& data) override { return record("hero", world, data); }
    Unit* createTrigger(World* world, const GameDataPtr& data) override { return record("trigger", world, data); }

    std::vector<UnitRequest> requests;

private:
    Unit* record(const char* kind, World* world, const GameDataPtr& data)
    {
        requests.push_back({kind, world ? world->getWorldType() : WorldType::Black, data->getDynamicDataCopy()});
        return nullptr;
    }
};

// A unit that answers the save questions as the test says.
class SavedUnit : public Unit {
public:
    // Built in two steps: the constructor takes the answers the test wants, then initUnit sets the
    // entity type that getUnitsSaveData sorts by. The unit is autoreleased, so a caller that wants
    // to keep it must hand it to an owner such as the unit layer before the pool is cleared.
    static SavedUnit* create(EntityType type, bool recoverable, const std::string& name)
    {
        auto* unit = new SavedUnit(recoverable, name);
        unit->initUnit(type);
        unit->autorelease();
        return unit;
    }
    bool isRecoverable() const override { return _recoverable; }
    // The record holds just the name, which is enough for the save test to tell which units were
    // kept and in what order.
    VariantValue getSaveData() const override { return VariantValue(VariantMap{{"name", VariantValue(_name)}}); }

private:
    SavedUnit(bool recoverable, std::string name) : _recoverable(recoverable), _name(std::move(name)) {}
    bool _recoverable;
    std::string _name;
};

// A missing key reads as -1. The places and sizes expected in these tests are positive, so an
// absent value fails the comparison instead of passing as a zero.
float numberAt(const VariantMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? -1.0f : found->second.asFloat();
}

// A missing key and an empty text both read as "", so this cannot tell them apart; the tests
// compare with non-empty texts.
std::string textAt(const VariantMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

// Gives a nested brace list a definite type, so that VariantValue(object({...})) is built from a
// map.
VariantMap object(std::initializer_list<std::pair<const std::string, VariantValue>> values)
{
    return VariantMap(values);
}

// One grid tileset of 32-point tiles, then a terrain layer of the given rows
// (top row first, as the file has them).
std::string terrainMap(const std::string& csvRows, int columns, int rows)
{
    // The tileset covers gids 1 to 4: 2 columns by 2 rows of 32 points fill the 64 x 64 picture.
    // The caller must pass a column and row count that agrees with csvRows, as nothing here checks
    // them against each other.
    return tmxMap("<tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"4\""
                  " columns=\"2\"><image source=\"ground.png\" width=\"64\" height=\"64\"/></tileset>\n"
                  "<layer id=\"1\" name=\"terrain\" width=\"" + std::to_string(columns) + "\" height=\"" +
                      std::to_string(rows) + "\"><data encoding=\"csv\">" + csvRows + "</data></layer>",
                  columns, rows, 32);
}

// Sets up a bare black and a bare white world in the universe, each with a unit layer and nothing
// else. A test adds the terrain or decoration layers it needs, attaches a parser with attachMap,
// calls a loader, and then reads what arrived in factory.requests and stages.
class MapParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs, so TearDown has to
        // cope with worlds that were never made.
        ASSERT_TRUE(scratch.isValid());
        Universe* universe = Universe::getInstance();
        for (WorldType type : {WorldType::Black, WorldType::White}) {
            World* world = World::createBare(type);
            universe->setWorld(type, world);
            // Both worlds need a unit layer, because a hero on the black map also asks for a twin
            // in the white world.
            world->addComp(UnitLayer::create());
        }
        black = universe->getWorld(WorldType::Black);
        white = universe->getWorld(WorldType::White);
        UnitLayer::setUnitFactory(&factory);
        // Records the load stages in the order they are announced: 0 after blocks, 1 after
        // decorations, 2 after units. Announcements in the white world are not recorded.
        black->subscribeMessage(this, MessageId::WorldLoadStatusChanged, [this](GameMessage* message) {
            stages.push_back(message->getData<LoadStageData>()->stage);
        });
    }

    void TearDown() override
    {
        // The unit layer holds a plain pointer to the factory, which is a member of this fixture.
        // It must be cleared before the fixture goes, or the next test would start with a dangling
        // pointer.
        UnitLayer::setUnitFactory(nullptr);
        for (WorldType type : {WorldType::Black, WorldType::White}) Universe::getInstance()->setWorld(type, nullptr);
        // Comes after the worlds have left the universe, so that autoreleased objects do not live
        // on into the next test.
        ReleasePool::getInstance().clear();
    }

    // A parser for the map text, attached to the black world.
    MapParser* attachMap(const std::string& text, const std::string& name = "map.tmx")
    {
        // The map goes through a real file, since the parser takes a path. Attaching it to the
        // black world is what lets its announcements reach the stages list.
        MapParser* parser = MapParser::create(scratch.write(name, text));
        black->addComp(parser);
        return parser;
    }

    ScratchDir scratch;
    RecordingUnitFactory factory;
    World* black = nullptr;
    World* white = nullptr;
    std::vector<int> stages;
};

// ---- blocks ---------------------------------------------------------------------

TEST_F(MapParserTest, TerrainTilesInTheTopRowAreBlocksOfGridRowOne)
{
    // The file lists rows from the top while the grid counts from the bottom, so in a map 2 rows
    // high file row 0 becomes grid row 2 - 1 - 0 = 1. Gid 0 is an empty cell.
    MapParser* parser = attachMap(terrainMap("1,2,3,\n0,0,0", 3, 2));
    struct Case {
        Vec2 coord;
        bool block;
    };
    // The last three cases lie left of, right of and above the 3 x 2 map. They must answer false
    // and not read a neighbouring row or memory outside the layer.
    const Case cases[] = {{{0, 1}, true},  {{1, 1}, true},  {{2, 1}, true},  {{0, 0}, false},
                          {{2, 0}, false}, {{-1, 1}, false}, {{3, 1}, false}, {{0, 2}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(parser->hasBlock(c.coord), c.block) << c.coord.x << "," << c.coord.y;
    }
}

TEST_F(MapParserTest, BlocksAreCreatedBottomRowFirstThenAnnounced)
{
    // The terrain goes in before loadBlocks runs, because that is where the blocks are created and
    // the map size is stored.
    black->addComp(GameTerrain::create());
    GameTerrain* terrain = black->getGameTerrain();
    ASSERT_NE(terrain, nullptr);
    MapParser* parser = attachMap(terrainMap("1,2,3,\n0,0,4", 3, 2));
    parser->loadBlocks();

    EXPECT_EQ(terrain->getMapWidth(), 3);
    EXPECT_EQ(terrain->getMapHeight(), 2);
    EXPECT_EQ(terrain->getBlockSize(), (Size{32, 32}));
    std::vector<Vec2> coords;
    for (GameBlock* block : terrain->getAllBlocks()) coords.push_back(block->getCoord());
    // Bottom row first, left to right: gid 4 gives (2, 0), then 1, 2 and 3 give (0, 1), (1, 1) and
    // (2, 1). The two empty cells leave no entry.
    EXPECT_EQ(coords, (std::vector<Vec2>{{2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(parser->getTerrainLayer(), parser->getLayer("terrain"));
    EXPECT_EQ(stages, std::vector<int>{0});
}

TEST_F(MapParserTest, MapsThatGiveNoBlocksStillLetTheLevelLoad)
{
    struct Case {
        const char* name;
        std::string text; // empty: no file at all
        bool readable;
    };
    // The truncated text ends inside the tileset, before any layer, so it is not valid XML. The
    // last map parses well, but its one layer is called "ground" and is not taken for terrain.
    const Case cases[] = {
        {"missing", "", false},
        {"truncated", terrainMap("1,1,1,\n0,0,0", 3, 2).substr(0, 120), false},
        {"no terrain layer",
         tmxMap("<layer id=\"1\" name=\"ground\" width=\"3\" height=\"2\"><data encoding=\"csv\">1,1,1,1,1,1"
                "</data></layer>"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World* world = World::createBare(WorldType::Black);
        world->addComp(GameTerrain::create());
        // Each case has its own world outside the universe, so the fixture's stages list hears
        // nothing and a local list is needed.
        std::vector<int> announced;
        world->subscribeMessage(this, MessageId::WorldLoadStatusChanged, [&announced](GameMessage* message) {
            announced.push_back(message->getData<LoadStageData>()->stage);
        });
        // The path is built by hand because the first case must name a file that does not exist;
        // scratch.write would create it.
        const std::string file = scratch.path() + c.name + ".tmx";
        if (!c.text.empty()) scratch.write(std::string(c.name) + ".tmx", c.text);
        MapParser* parser = MapParser::create(file);
        ASSERT_NE(parser, nullptr);
        // create returns a parser even for a file it cannot read. A null map info is the sign that
        // there is no content.
        EXPECT_EQ(parser->getMapInfo() != nullptr, c.readable);
        world->addComp(parser);
        EXPECT_EQ(world->getParser(), parser);

        parser->loadBlocks();
        parser->loadDecorations();
        parser->loadUnits();
        EXPECT_TRUE(world->getGameTerrain()->getAllBlocks().empty());
        EXPECT_EQ(parser->getTerrainLayer(), nullptr);
        EXPECT_FALSE(parser->hasBlock(Vec2{0, 1}));
        // Every stage is announced although nothing was loaded, so whoever waits for 0, 1 and 2 is
        // not left waiting on a bad map.
        EXPECT_EQ(announced, (std::vector<int>{0, 1, 2}));
        world->removeComp(parser);
        EXPECT_EQ(world->getParser(), nullptr);
        // The handler refers to the local announced list, which ends with this pass of the loop,
        // so it must be unsubscribed before then.
        world->unsubscribeAllMessages(this);
    }
}

// A hostile or mistaken map must not cost a long load: beyond the limits the
// world gets no content at all.
TEST_F(MapParserTest, MapsBeyondTheSizeAndObjectLimitsAreRefused)
{
    std::string objects = "<objectgroup id=\"2\" name=\"trigger\">";
    // The <= makes kMaxObjects + 1 objects, one more than the limit.
    for (std::size_t i = 0; i <= MapLimits::kMaxObjects; ++i) {
        objects += "<object id=\"" + std::to_string(i + 1) + "\" name=\"item\" x=\"8\" y=\"8\" width=\"4\" height=\"4\"/>";
    }
    objects += "</objectgroup>";
    struct Case {
        const char* name;
        std::string text;
        bool refused;
    };
    // 256 x 256 and 1024 x 64 both come to 65536 cells and are accepted; 257 x 256 is 65792 and is
    // refused. The side limit is checked by a map one cell high, and the object limit by a 10 x 10
    // map that is small in every other way.
    const Case cases[] = {
        {"as large as allowed", tmxMap("", 256, 256), false},
        {"long and low", tmxMap("", 1024, 64), false},
        {"too wide", tmxMap("", MapLimits::kMaxSide + 1, 1), true},
        {"too many cells", tmxMap("", 257, 256), true},
        {"too many objects", tmxMap(objects, 10, 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapParser* parser = MapParser::create(scratch.write(std::string(c.name) + ".tmx", c.text));
        // A refused map looks the same as an unreadable one: the parser exists but has no map
        // info.
        EXPECT_EQ(parser->getMapInfo() == nullptr, c.refused);
    }
}

// ---- objects ----------------------------------------------------------------------

TEST_F(MapParserTest, ObjectCornerBecomesItsCentreTurnedWithTheObject)
{
    struct Case {
        const char* rotation;
        float x;
        float y;
    };
    // The offset from corner to centre is half the size, (32, 16), turned by the rotation. At 0 it
    // gives (100 + 32, 200 + 16) = (132, 216); at 90 the offset becomes (16, -32), giving (116,
    // 168); at 180 it is (-32, -16), giving (68, 184).
    const Case cases[] = {{"0", 132, 216}, {"90", 116, 168}, {"180", 68, 184}, {"-90", 84, 232}};
    for (const Case& c : cases) {
        VariantMap properties{{"x", VariantValue("100")},     {"y", VariantValue("200")},
                              {"width", VariantValue("64")},  {"height", VariantValue("32")},
                              {"rotation", VariantValue(c.rotation)}};
        MapParser::normalizeObjectPosition(properties);
        // The values come in as text, as in the map file, and are replaced in the same map by
        // floats.
        EXPECT_EQ(properties["x"].getType(), VariantValue::Type::FLOAT);
        EXPECT_FLOAT_EQ(properties["x"].asFloat(), c.x) << "rotation " << c.rotation;
        EXPECT_FLOAT_EQ(properties["y"].asFloat(), c.y) << "rotation " << c.rotation;
    }
}

TEST_F(MapParserTest, HeroStandsInBothWorldsOtherCharactersInTheirOwn)
{
    MapParser* parser = attachMap(tmxMap(R"(<objectgroup id="2" name="character">
  <object id="1" name="hero" x="64" y="32" width="32" height="64"/>
  <object id="2" name="slime" x="10" y="20" width="20" height="10"><properties><property name="speed" value="3"/></properties></object>
 </objectgroup>)",
                                         10, 10, 32));
    parser->loadUnits();

    ASSERT_EQ(factory.requests.size(), 3u);
    // The hero: one in this world at the object's centre, its twin in the
    // other. The map is 320 points high; the editor counts y from the top.
    EXPECT_EQ(factory.requests[0].kind, "hero");
    EXPECT_EQ(factory.requests[0].world, WorldType::Black);
    // x is 64 + 32 / 2 = 80. The centre lies 32 + 64 / 2 = 64 below the top, so y is 320 - 64 =
    // 256.
    EXPECT_FLOAT_EQ(numberAt(factory.requests[0].properties, "x"), 80);
    EXPECT_FLOAT_EQ(numberAt(factory.requests[0].properties, "y"), 256);
    EXPECT_EQ(factory.requests[1].kind, "hero");
    EXPECT_EQ(factory.requests[1].world, WorldType::White);
    EXPECT_EQ(factory.requests[2].kind, "character");
    EXPECT_EQ(factory.requests[2].world, WorldType::Black);
    EXPECT_EQ(textAt(factory.requests[2].properties, "name"), "slime");
    // A custom property from the editor ends up in the same map as the object's own attributes.
    EXPECT_EQ(textAt(factory.requests[2].properties, "speed"), "3");
    EXPECT_FLOAT_EQ(numberAt(factory.requests[2].properties, "x"), 20);
    // The centre is 20 + 10 / 2 = 25 below the top, and 320 - 25 = 295.
    EXPECT_FLOAT_EQ(numberAt(factory.requests[2].properties, "y"), 295);
    EXPECT_EQ(stages, std::vector<int>{2});
}

// A place that is not a number, or off the map, would put a unit at infinity
// or where nothing can reach it; the rest of the map still loads.
TEST_F(MapParserTest, ObjectsNotInsideTheMapAreLeftOutWithAWarning)
{
    MapParser* parser = attachMap(tmxMap(R"(<objectgroup id="2" name="character">
  <object id="1" name="slime" x="1e308" y="32" width="20" height="10"/>
  <object id="2" name="slime" x="-200" y="32" width="20" height="10"/>
  <object id="3" name="slime" x="64" y="-5000" width="20" height="10"/>
  <object id="4" name="slime" x="300" y="300" width="20" height="10"/>
 </objectgroup>
 <objectgroup id="3" name="trigger">
  <object id="5" name="door" x="100" y="1e39" width="10" height="10"/>
  <object id="6" name="door" x="0" y="0" width="10" height="10"/>
 </objectgroup>)",
                                         10, 10, 32));
    // The level is forced to Warning so that the messages are written whatever was set before. It
    // is restored ahead of the first ASSERT, which would otherwise leave the function with the
    // changed level in place.
    const LogLevel level = getLogLevel();
    setLogLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    parser->loadUnits();
    // A saved unit goes back to its saved place, which is checked too.
    const VariantVector saved{VariantValue(object({{"name", VariantValue("slime")},
                                                   {"x", VariantValue("10")},
                                                   {"y", VariantValue("10")},
                                                   {"recover_pos", VariantValue("{5000,5}")}}))};
    // The record's x and y of 10 are inside the map, so it is recover_pos, with its x of 5000,
    // that gets it left out.
    parser->loadUnitsFromData(VariantMap{{"character", VariantValue(saved)}});
    const std::string log = testing::internal::GetCapturedStderr();
    setLogLevel(level);

    // Objects 4 and 6 are the two that remain. Object 4 has its centre at 300 + 10 = 310, just
    // inside the 320-point width.
    ASSERT_EQ(factory.requests.size(), 2u);
    EXPECT_FLOAT_EQ(numberAt(factory.requests[0].properties, "x"), 310);
    EXPECT_EQ(factory.requests[1].kind, "trigger");
    EXPECT_FLOAT_EQ(numberAt(factory.requests[1].properties, "x"), 5);
    std::size_t warnings = 0;
    for (std::size_t at = log.find("is not inside the map"); at != std::string::npos;
         at = log.find("is not inside the map", at + 1)) {
        ++warnings;
    }
    // Five places are refused: objects 1, 2, 3 and 5, and the saved slime. 1e308 and 1e39 are
    // beyond the largest float, about 3.4e38; the other three are finite but outside the map.
    EXPECT_EQ(warnings, 5u) << log;
    EXPECT_NE(log.find("map.tmx"), std::string::npos) << log;
}

TEST_F(MapParserTest, TileTriggerTakesTheSizeOfItsOwnTileset)
{
    MapParser* parser = attachMap(tmxMap(R"(<tileset firstgid="1" name="ground" tilewidth="32" tileheight="32" tilecount="4" columns="2"><image source="ground.png" width="64" height="64"/></tileset>
 <tileset firstgid="5" name="door" tilewidth="64" tileheight="96" tilecount="1" columns="0">
  <tile id="0"><image width="64" height="96" source="door.png"/></tile>
 </tileset>
 <objectgroup id="3" name="trigger">
  <object id="1" name="door" gid="5" x="100" y="150" width="10" height="10"/>
  <object id="2" name="area" x="0" y="0" width="40" height="20"/>
 </objectgroup>)",
                                         10, 10, 32));
    parser->loadUnits();

    ASSERT_EQ(factory.requests.size(), 2u);
    const VariantMap& door = factory.requests[0].properties;
    EXPECT_EQ(factory.requests[0].kind, "trigger");
    // The object says 10 x 10, but its gid 5 belongs to the "door" tileset, whose 64 x 96 tile
    // size wins. The first tileset's 32 x 32 must not be used.
    EXPECT_FLOAT_EQ(numberAt(door, "width"), 64);
    EXPECT_FLOAT_EQ(numberAt(door, "height"), 96);
    EXPECT_FLOAT_EQ(numberAt(door, "x"), 132);
    // An object with a gid is placed by its lower-left corner, so the centre is 96 / 2 above y
    // 150, at 102 from the top, and 320 - 102 = 218. The plain area below counts from its
    // upper-left corner: 320 - (0 + 10) = 310.
    EXPECT_FLOAT_EQ(numberAt(door, "y"), 218);
    const VariantMap& area = factory.requests[1].properties;
    EXPECT_FLOAT_EQ(numberAt(area, "width"), 40);
    EXPECT_FLOAT_EQ(numberAt(area, "x"), 20);
    EXPECT_FLOAT_EQ(numberAt(area, "y"), 310);
}

// An object picked from the editor's list of object types has its kind as its
// type and often no name of its own; a name, when given, still decides.
TEST_F(MapParserTest, AnObjectWithoutANameIsNamedByItsType)
{
    MapParser* parser = attachMap(tmxMap(R"(<objectgroup id="2" name="character">
  <object id="1" type="hero" x="64" y="32" width="32" height="64"/>
 </objectgroup>
 <objectgroup id="3" name="trigger">
  <object id="2" class="item" x="0" y="0" width="40" height="20"/>
  <object id="3" name="stab" type="item" x="0" y="0" width="40" height="20"/>
 </objectgroup>)",
                                         10, 10, 32));
    parser->loadUnits();
    // The hero counts twice, once for each world, so its kind was taken from the type before the
    // choice between hero and character. The kind may be written as "type" or as "class"; both
    // spellings are in the map.
    ASSERT_EQ(factory.requests.size(), 4u);
    EXPECT_EQ(factory.requests[0].kind, "hero");
    EXPECT_EQ(factory.requests[1].kind, "hero");
    EXPECT_EQ(textAt(factory.requests[2].properties, "name"), "item");
    EXPECT_EQ(textAt(factory.requests[3].properties, "name"), "stab");
}

// ---- gids, pictures and flips -----------------------------------------------------------

TEST_F(MapParserTest, GidTextIsReadUnsignedWithItsFlipFlags)
{
    struct Case {
        const char* text;
        std::uint32_t gid;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"5", 5, 0},
        {"2147483653", 5, kTMXFlipHorizontal},                      // bit 31 + 5, above INT_MAX
        {"3221225474", 2, kTMXFlipHorizontal | kTMXFlipVertical},   // bits 31, 30 + 2
        {"536870919", 7, kTMXFlipDiagonal},                         // bit 29 + 7
        {"4294967301", 5, 0},                                       // 2^32 + 5 wraps
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        // Starts with every bit set, so the cases without flips show that the flags are written as
        // 0 and not left alone.
        std::uint32_t flags = 0xFFFFFFFFu;
        const GameDataPtr data = GameData::create(VariantMap{{"gid", VariantValue(c.text)}});
        EXPECT_EQ(MapParser::getGIDFromData(data, &flags), c.gid) << c.text;
        EXPECT_EQ(flags, c.flags) << c.text;
    }
    // Null data gives gid 0, and the flags pointer may be left out.
    EXPECT_EQ(MapParser::getGIDFromData(nullptr), 0u);
}

TEST_F(MapParserTest, FlipFlagsTurnAndMirrorSprites)
{
    struct Case {
        std::uint32_t flags;
        float rotation;
        bool flippedX;
        bool flippedY;
    };
    constexpr std::uint32_t H = kTMXFlipHorizontal;
    constexpr std::uint32_t V = kTMXFlipVertical;
    constexpr std::uint32_t D = kTMXFlipDiagonal;
    // A sprite can turn and mirror but has no diagonal flip, so that flip is put together from the
    // two. With H it is a plain turn of 90, with V a plain turn of 270; alone it needs 270 and a
    // mirror in x.
    const Case cases[] = {
        {0, 0, false, false},        {H, 0, true, false},          {V, 0, false, true},
        {H | V, 0, true, true},      {D | H, 90, false, false},    {D | V, 270, false, false},
        {D | H | V, 90, true, false}, {D, 270, true, false},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::create();
        MapParser::configSpriteWithFlags(sprite, c.flags);
        EXPECT_FLOAT_EQ(sprite->getRotation(), c.rotation) << std::hex << c.flags;
        EXPECT_EQ(sprite->isFlippedX(), c.flippedX) << std::hex << c.flags;
        EXPECT_EQ(sprite->isFlippedY(), c.flippedY) << std::hex << c.flags;
    }

    // A record's own rotation replaces the quarter turn of its diagonal flip.
    Sprite* sprite = Sprite::create();
    // 2684354565 is bit 31 + bit 29 + 5, a horizontal and a diagonal flip, which alone would turn
    // the sprite by 90. The record's 45 takes its place and is not added to it.
    MapParser::configSpriteWithDataFlags(
        sprite, GameData::create(VariantMap{{"gid", VariantValue("2684354565")}, {"rotation", VariantValue("45")}}));
    EXPECT_FLOAT_EQ(sprite->getRotation(), 45);
    EXPECT_FALSE(sprite->isFlippedX());
    // Null data leaves the sprite as it was, so the earlier 45 remains.
    MapParser::configSpriteWithDataFlags(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 45);
}

TEST_F(MapParserTest, PictureOfAGidIsTheFirstTilesetWhoseFirstGidIsAtLeastIt)
{
    MapParser* parser = attachMap(tmxMap(R"(<tileset firstgid="1" name="ground" tilewidth="32" tileheight="32" tilecount="4" columns="2"><image source="ground.png" width="64" height="64"/></tileset>
 <tileset firstgid="5" name="door" tilewidth="64" tileheight="96" tilecount="1" columns="0">
  <tile id="0"><image width="64" height="96" source="objects/door.png"/></tile>
 </tileset>
 <tileset firstgid="6" name="lever" tilewidth="32" tileheight="32" tilecount="1" columns="1"><image source="objects/lever.png" width="32" height="32"/></tileset>)",
                                         4, 4, 32));
    struct Case {
        std::uint32_t gid;
        const char* picture; // the end of the path; "" for none
    };
    // Gids 2 to 4 are tiles of "ground", but the rule picks by first gid.
    const Case cases[] = {{1, "/ground.png"},     {2, "/objects/door.png"}, {5, "/objects/door.png"},
                          {6, "/objects/lever.png"}, {7, ""},                {0, ""}};
    for (const Case& c : cases) {
        const std::string picture = parser->getTextureFileFromGID(c.gid);
        const std::string expected = c.picture;
        if (expected.empty()) {
            EXPECT_EQ(picture, "") << c.gid;
        } else {
            // Just the end of the path is compared, because the scratch folder in front of it is
            // not known here. The size check comes first, since the unsigned subtraction would
            // wrap for a shorter path.
            EXPECT_TRUE(picture.size() >= expected.size() &&
                        picture.compare(picture.size() - expected.size(), expected.size(), expected) == 0)
                << c.gid << ": " << picture;
        }
    }
    // 2147483654 is bit 31 + 6, so the flip flag has to be removed before the tileset is looked
    // up.
    EXPECT_EQ(parser->getTextureFileFromDataGID(GameData::create(VariantMap{{"gid", VariantValue("2147483654")}})),
              parser->getTextureFileFromGID(6));
}

// ---- decorations ----------------------------------------------------------------------

TEST_F(MapParserTest, PaintedPictureMakesOneDecorationFromItsLowerLeftTile)
{
    for (DecorationLayer::Kind kind :
         {DecorationLayer::Kind::Back, DecorationLayer::Kind::Middle, DecorationLayer::Kind::Front}) {
        // The three layers must exist before loadDecorations, which sorts each decoration into one
        // of them.
        black->addComp(DecorationLayer::create(kind));
    }
    // 8 columns by 4 rows of 16-point tiles. Tile 18 (row 2, column 2) is the
    // lower-left corner of a 2 x 3 picture; tile 0 goes to the front layer.
    scratch.write("deco.png", test::makePng(128, 64));
    // First gid 1 plus tile id 18, where 18 is 2 * 8 + 2. One row up in the picture is 8 less, so
    // the 2 x 3 picture covers g, g + 1, g - 8, g - 7, g - 16 and g - 15.
    const std::uint32_t g = 1 + 18;
    auto cell = [](std::uint32_t gid) { return std::to_string(gid); };
    // Rows from the top. The picture is painted with its corner in cell (1, 0);
    // a stray g+1 at (3, 3) is part of a picture too and makes nothing.
    const std::string rows = "0,0,0," + cell(g + 1) + ",\n" +                       //
                             "0," + cell(g - 16) + "," + cell(g - 15) + ",0,\n" +     //
                             "0," + cell(g - 8) + "," + cell(g - 7) + ",0,\n" +       //
                             "1," + cell(g) + "," + cell(g + 1) + ",0";
    MapParser* parser = attachMap(tmxMap(R"(<tileset firstgid="1" name="deco" tilewidth="16" tileheight="16" tilecount="32" columns="8">
  <image source="deco.png" width="128" height="64"/>
  <tile id="0"><properties><property name="layer" value="front"/></properties></tile>
  <tile id="18"><properties><property name="size" value="{2,3}"/></properties></tile>
 </tileset>
 <layer id="1" name="decoration" width="4" height="4"><data encoding="csv">)" + rows + "</data></layer>",
                                         4, 4, 16));
    parser->loadDecorations();
    EXPECT_EQ(stages, std::vector<int>{1});

    const std::vector<Decoration*> middle = black->getMiddleDecorationLayer()->getAllDecorations();
    // Six painted cells make one decoration: tile 18 carries the size, and the other five make
    // nothing of their own. Without a "layer" property it goes to the middle layer.
    ASSERT_EQ(middle.size(), 1u);
    const Decoration* picture = middle.front();
    EXPECT_EQ(picture->getOriginCoord(), (Vec2{1, 0}));
    EXPECT_EQ(picture->getDecorationSize(), (Size{2, 3}));
    // Widened upwards in the image from tile 18's own rectangle (32, 32, 16, 16).
    EXPECT_EQ(picture->getTextureRect(), (Rect{32, 0, 32, 48}));
    // Cell (1, 0) of 16-point tiles starts at x 16, y 0, and the size of 2 x 3 tiles is 32 x 48
    // points.
    EXPECT_EQ(picture->getBoundingBox(), (Rect{16, 0, 32, 48}));
    EXPECT_EQ(picture->getWorld(), black);

    const std::vector<Decoration*> front = black->getFrontDecorationLayer()->getAllDecorations();
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front.front()->getOriginCoord(), (Vec2{0, 0}));
    // Tile 0 has no "size" property, so it covers a single 16 x 16 cell.
    EXPECT_EQ(front.front()->getBoundingBox(), (Rect{0, 0, 16, 16}));
    EXPECT_TRUE(black->getBackDecorationLayer()->getAllDecorations().empty());
}

// ---- level saves --------------------------------------------------------------------------

TEST_F(MapParserTest, SaveDataKeepsRecoverableTriggersAndCharacters)
{
    MapParser* parser = attachMap(tmxMap(""));
    UnitLayer* units = black->getUnitLayer();
    units->addUnit(SavedUnit::create(EntityType::Character, true, "hero"));
    units->addUnit(SavedUnit::create(EntityType::Trigger, true, "switch"));
    units->addUnit(SavedUnit::create(EntityType::Character, false, "twin"));
    units->addUnit(SavedUnit::create(EntityType::Trigger, true, "door"));
    // Recoverable, but neither a character nor a trigger, so it must not appear in the save. The
    // "twin" above is left out for the other reason: its type fits but it is not recoverable.
    units->addUnit(SavedUnit::create(EntityType::Block, true, "block"));

    const VariantMap saved = parser->getUnitsSaveData();
    auto names = [&saved](const char* key) {
        std::vector<std::string> out;
        for (const VariantValue& record : saved.at(key).asValueVector()) out.push_back(textAt(record.asValueMap(), "name"));
        return out;
    };
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_EQ(names("character"), std::vector<std::string>{"hero"});
    // Within a list the units keep the order in which they were added, even with other types in
    // between.
    EXPECT_EQ(names("trigger"), (std::vector<std::string>{"switch", "door"}));
}

TEST_F(MapParserTest, RestoringUnitsCreatesCharactersThenTriggersAndAnnouncesOnce)
{
    MapParser* parser = attachMap(tmxMap(""));
    // An empty save asks for no units and announces no stage, unlike loadUnits on an empty map,
    // which still announces 2.
    parser->loadUnitsFromData(VariantMap{});
    EXPECT_TRUE(stages.empty());
    EXPECT_TRUE(factory.requests.empty());

    // The second trigger is an empty record. It is skipped without a request, which is why two
    // requests come from three records.
    const VariantVector triggers{VariantValue(object({{"name", VariantValue("door")}})), VariantValue(VariantMap{})};
    const VariantVector characters{VariantValue(object({{"name", VariantValue("slime")}}))};
    parser->loadUnitsFromData(
        VariantMap{{"trigger", VariantValue(triggers)}, {"character", VariantValue(characters)}});
    ASSERT_EQ(factory.requests.size(), 2u);
    EXPECT_EQ(factory.requests[0].kind, "character");
    EXPECT_EQ(factory.requests[1].kind, "trigger");
    EXPECT_EQ(textAt(factory.requests[1].properties, "name"), "door");
    // One announcement covers both lists, sent once and not per list.
    EXPECT_EQ(stages, std::vector<int>{2});
}

} // namespace
} // namespace pw
