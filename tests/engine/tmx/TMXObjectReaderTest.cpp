// Objects as the game receives them: string maps whose "x" and "y" are the
// lower-left corner in y-up map points, so that the game's centre formula
// (lower-left plus the half size turned clockwise) finds the real centre.
#include "engine/tmx/TMXObjectReader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/ReleasePool.h"
#include "engine/tmx/TMXMapInfo.h"
#include "engine/tmx/TMXTestMaps.h"

namespace pw {
namespace {

using namespace pw::test;

// 10 x 10 tiles of 32: the map is 320 points high. Tile 1 is 32 x 32; tile 5
// is a 40 x 24 picture of an image collection.
const std::string kTilesets = R"(
  <tileset firstgid="1" name="ground" tilewidth="32" tileheight="32" tilecount="4" columns="2">
    <image source="ground.png" width="64" height="64"/></tileset>
  <tileset firstgid="5" name="lever" tilewidth="40" tileheight="24" tilecount="1" columns="0">
    <tile id="0"><image source="lever.png" width="40" height="24"/></tile></tileset>)";

class TMXObjectReaderTest : public ::testing::Test {
protected:
    void TearDown() override { ReleasePool::getInstance().clear(); }

    // The objects of group "units" in a map holding the given object elements.
    static VariantVector objectsOf(const std::string& objects)
    {
        TMXMapInfo* map = TMXMapInfo::createWithXML(
            tmxMap(kTilesets + "<objectgroup id=\"2\" name=\"units\">" + objects + "</objectgroup>", 10, 10), "");
        if (!map || !map->getObjectGroup("units")) return {};
        return map->getObjectGroup("units")->getObjects();
    }
    static VariantMap objectOf(const std::string& object)
    {
        VariantVector all = objectsOf(object);
        return all.empty() ? VariantMap{} : all.front().asValueMap();
    }
    static std::string text(const VariantMap& object, const std::string& key)
    {
        auto it = object.find(key);
        return it == object.end() ? "<absent>" : it->second.asString();
    }
    // What the game does with an object: centre = lower-left + the half size
    // turned clockwise by the rotation.
    static Vec2 gameCentre(const VariantMap& object)
    {
        const double x = std::stod(text(object, "x"));
        const double y = std::stod(text(object, "y"));
        const double hx = std::stod(text(object, "width")) / 2;
        const double hy = std::stod(text(object, "height")) / 2;
        const double r = std::stod(text(object, "rotation")) * M_PI / 180;
        return Vec2(static_cast<float>(x + hx * std::cos(r) + hy * std::sin(r)),
                    static_cast<float>(y - hx * std::sin(r) + hy * std::cos(r)));
    }
};

TEST_F(TMXObjectReaderTest, RectanglesGiveTheirLowerLeftCornerYUp)
{
    // Top edge 88 points below the map's top: 320 - 88 - 32 = 200 above its bottom.
    const VariantMap box =
        objectOf(R"(<object id="3" name="crate" type="box" x="100" y="88" width="64" height="32"/>)");
    EXPECT_EQ(text(box, "x"), "100");
    EXPECT_EQ(text(box, "y"), "200");
    EXPECT_EQ(text(box, "width"), "64");
    EXPECT_EQ(text(box, "height"), "32");
    EXPECT_EQ(text(box, "rotation"), "0");
    EXPECT_EQ(text(box, "id"), "3");
    EXPECT_EQ(text(box, "name"), "crate");
    EXPECT_EQ(text(box, "type"), "box");
    EXPECT_EQ(text(box, "gid"), "<absent>");
    EXPECT_EQ(gameCentre(box), Vec2(132, 216));
}

TEST_F(TMXObjectReaderTest, TileObjectsStandOnTheirBottomEdge)
{
    const VariantVector objects = objectsOf(R"(
        <object id="4" gid="1" x="64" y="150" width="32" height="32"/>
        <object id="5" gid="2147483653" x="10" y="320"/>
        <object id="6" gid="3221225474" x="0" y="40" width="32" height="32" rotation="90"/>)");
    ASSERT_EQ(objects.size(), 3u);
    const VariantMap& plain = objects[0].asValueMap();
    EXPECT_EQ(text(plain, "x"), "64");
    EXPECT_EQ(text(plain, "y"), "170");
    EXPECT_EQ(text(plain, "gid"), "1");

    // No size written: the tile's own picture gives it. The gid text keeps
    // the flip bits and is larger than any signed 32-bit number.
    const VariantMap& flipped = objects[1].asValueMap();
    EXPECT_EQ(text(flipped, "gid"), "2147483653");
    EXPECT_EQ(text(flipped, "y"), "0");
    EXPECT_EQ(text(flipped, "width"), "40");
    EXPECT_EQ(text(flipped, "height"), "24");

    // A tile object turns about its bottom-left corner, which therefore stays put.
    const VariantMap& turned = objects[2].asValueMap();
    EXPECT_EQ(text(turned, "gid"), "3221225474");
    EXPECT_EQ(text(turned, "x"), "0");
    EXPECT_EQ(text(turned, "y"), "280");
    EXPECT_EQ(text(turned, "rotation"), "90");
}

TEST_F(TMXObjectReaderTest, RotatedRectanglesKeepTheirCentre)
{
    for (double rotation : {0.0, 90.0, 180.0, 270.0, -90.0, 45.0, 30.0, 123.5}) {
        SCOPED_TRACE(rotation);
        const double tx = 100, ty = 88, w = 64, h = 32;
        const VariantMap box = objectOf("<object id=\"1\" x=\"100\" y=\"88\" width=\"64\" height=\"32\" rotation=\"" +
                                        std::to_string(rotation) + "\"/>");
        // The editor turns the box clockwise on screen about its top-left
        // corner; its centre is the mean of the four turned corners (y down),
        // then flipped into the map's y-up space.
        const double r = rotation * M_PI / 180;
        double cx = 0, cy = 0;
        for (auto [px, py] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}}) {
            cx += tx + px * std::cos(r) - py * std::sin(r);
            cy += ty + px * std::sin(r) + py * std::cos(r);
        }
        const Vec2 trueCentre(static_cast<float>(cx / 4), static_cast<float>(320 - cy / 4));
        EXPECT_TRUE(gameCentre(box).fuzzyEquals(trueCentre, 1e-3f))
            << gameCentre(box).x << "," << gameCentre(box).y << " vs " << trueCentre.x << "," << trueCentre.y;
    }
    // A quarter turn lands on whole points, not on rounding noise.
    const VariantMap quarter = objectOf(R"(<object id="1" x="100" y="88" width="64" height="32" rotation="90"/>)");
    EXPECT_EQ(text(quarter, "x"), "68");
    EXPECT_EQ(text(quarter, "y"), "232");
}

TEST_F(TMXObjectReaderTest, CustomPropertiesArriveAsText)
{
    const VariantMap hero = objectOf(R"(
        <object id="7" name="spawn" class="marker" x="0" y="0" width="10" height="10" visible="0">
          <properties>
            <property name="name" value="hero"/>
            <property name="facingLeft" type="bool" value="true"/>
            <property name="canJump" type="bool" value="false"/>
            <property name="hp" type="int" value="3"/>
            <property name="speed" type="float" value="1.25"/>
            <property name="tint" type="color" value="#ff102030"/>
            <property name="target" type="object" value="12"/>
            <property name="say">first line
second line</property>
          </properties>
        </object>)");
    EXPECT_EQ(text(hero, "name"), "hero"); // the designer's property wins over the object's name
    EXPECT_EQ(text(hero, "type"), "marker");
    EXPECT_EQ(text(hero, "visible"), "0");
    EXPECT_EQ(text(hero, "facingLeft"), "1");
    EXPECT_EQ(text(hero, "canJump"), "0");
    EXPECT_EQ(text(hero, "hp"), "3");
    EXPECT_EQ(text(hero, "speed"), "1.25");
    EXPECT_EQ(text(hero, "tint"), "#ff102030");
    EXPECT_EQ(text(hero, "target"), "12");
    EXPECT_EQ(text(hero, "say"), "first line\nsecond line");
    for (const auto& [key, value] : hero) EXPECT_EQ(value.getType(), VariantValue::Type::STRING) << key;
}

TEST_F(TMXObjectReaderTest, OtherShapesReadLikeRectangles)
{
    const VariantVector objects = objectsOf(R"(
        <object id="1" x="10" y="20"><polygon points="0,0 30,0 30,-10"/></object>
        <object id="2" x="10" y="20"><polyline points="0,0 5,5"/></object>
        <object id="3" x="10" y="20" width="8" height="6"><ellipse/></object>
        <object id="4" x="10" y="20"><point/></object>
        <object id="5" x="10" y="20" width="80" height="20"><text wrap="1">Hello</text></object>
        <object id="6" x="nan" y="1e999" width="-inf"/>)");
    ASSERT_EQ(objects.size(), 6u);
    EXPECT_EQ(text(objects[0].asValueMap(), "points"), "0,0 30,0 30,-10");
    EXPECT_EQ(text(objects[0].asValueMap(), "y"), "300");
    EXPECT_EQ(text(objects[1].asValueMap(), "points"), "0,0 5,5");
    EXPECT_EQ(text(objects[2].asValueMap(), "y"), "294");
    EXPECT_EQ(text(objects[3].asValueMap(), "width"), "0");
    EXPECT_EQ(text(objects[4].asValueMap(), "y"), "280");
    // Numbers that are not finite read as 0.
    EXPECT_EQ(text(objects[5].asValueMap(), "x"), "0");
    EXPECT_EQ(text(objects[5].asValueMap(), "y"), "320");
    EXPECT_EQ(text(objects[5].asValueMap(), "width"), "0");
}

} // namespace
} // namespace pw
