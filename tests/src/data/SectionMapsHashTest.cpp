// The maps fingerprint follows what the maps hold, not how the file spells it:
// a map saved again by the editor with another encoding, attribute order,
// indentation or version line keeps it; a moved block or an edited object
// property changes it.
#include "data/SectionMapsHash.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/tmx/TMXMapInfo.h"
#include "engine/tmx/TMXTestMaps.h"

namespace pw {
namespace {

using namespace pw::test;

// Two tiles with global ids 1 and 2. The properties belong to local tile 1, which is global id 2
// because the first id is 1.
const std::string kTilesets = R"(<tileset firstgid="1" name="terrain" tilewidth="32" tileheight="32" tilecount="2" columns="2">
  <image source="terrain.png" width="64" height="32"/>
  <tile id="1"><properties><property name="size" value="{2,2}"/><property name="layer" value="back"/></properties></tile>
 </tileset>)";

// Builds a whole map of 3 by 2 cells from interchangeable parts, so that a test can vary one part
// and leave the rest identical. `head` goes in before the tileset, where map properties belong.
std::string level(const std::string& data, const std::string& object, const std::string& head = "")
{
    return tmxMap(head + kTilesets + R"(<layer id="1" name="terrain" width="3" height="2">)" + data +
                  R"(</layer><objectgroup id="2" name="trigger">)" + object + "</objectgroup>");
}

const std::string kCsv = R"(<data encoding="csv">1,0,0,
2,2,1</data>)";
const std::string kObject = R"(<object id="3" name="item" x="10" y="20" width="16" height="16">
  <properties><property name="ItemType" type="int" value="7"/><property name="pieces" type="int" value="1"/></properties>
 </object>)";

// The fingerprint covers a pair of maps; the same map is passed for both, so one text is enough
// for a test. XML that does not parse fails the test and gives an empty string.
std::string fingerprintOf(const std::string& xml)
{
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml, "");
    EXPECT_TRUE(map);
    const std::string text = map ? fingerprintMapContent(*map, *map) : "";
    ReleasePool::getInstance().clear();
    return text;
}

TEST(SectionMapsHashTest, TheSameContentSavedAnotherWayKeepsItsFingerprint)
{
    const std::string original = fingerprintOf(level(kCsv, kObject));
    // The length check also keeps the comparisons below from passing on two empty strings.
    ASSERT_EQ(original.size(), 8u);
    // The same six cells as in `kCsv`, row by row, but packed as bytes.
    const std::string zlib =
        "<data encoding=\"base64\" compression=\"zlib\">\n   " + base64Of(zlibOf(gidBytes({1, 0, 0, 2, 2, 1}))) + "\n  </data>";
    const std::string reordered = R"(<object height="16" width="16" y="20" x="10" name="item" id="3"><properties>
      <property name="pieces" type="int" value="1"/>
      <property name="ItemType" type="int" value="7"/></properties></object>)";
    const struct {
        const char* name;
        std::string xml;
    } same[] = {
        {"zlib layer", level(zlib, kObject)},
        {"attributes and properties in another order", level(kCsv, reordered)},
        {"map properties (the editor's own)", level(kCsv, kObject, R"(<properties><property name="note" value="x"/></properties>)")},
    };
    for (const auto& c : same) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fingerprintOf(c.xml), original);
    }
    std::string anotherVersion = level(kCsv, kObject);
    // 14 is the length of the text version="1.10", so exactly that attribute is replaced. If the
    // text were not found, `replace` would throw and the test would fail.
    anotherVersion.replace(anotherVersion.find("version=\"1.10\""), 14, "version=\"1.8\" tiledversion=\"1.8.2\"");
    EXPECT_EQ(fingerprintOf(anotherVersion), original);
}

TEST(SectionMapsHashTest, EditedCellsObjectsOrTilePropertiesChangeIt)
{
    const std::string original = fingerprintOf(level(kCsv, kObject));
    std::string movedObject = kObject;
    movedObject.replace(movedObject.find("x=\"10\""), 6, "x=\"42\"");
    std::string otherPiece = kObject;
    // Only the "pieces" property has the value 1, so the search cannot hit "ItemType", whose value
    // is 7.
    otherPiece.replace(otherPiece.find("value=\"1\""), 9, "value=\"2\"");
    std::string tileProperty = level(kCsv, kObject);
    tileProperty.replace(tileProperty.find("{2,2}"), 5, "{2,1}");
    // Each entry differs from the original in one respect. 2147483649 is 2^31 + 1: still tile 1,
    // but with the highest bit set, which marks a flipped tile. The fingerprint must therefore
    // include the flip bits and not just the tile id.
    const struct {
        const char* name;
        std::string xml;
    } changed[] = {
        {"a block moved", level("<data encoding=\"csv\">0,1,0,\n2,2,1</data>", kObject)},
        {"a flip bit", level("<data encoding=\"csv\">2147483649,0,0,\n2,2,1</data>", kObject)},
        {"an object moved", level(kCsv, movedObject)},
        {"an object property", level(kCsv, otherPiece)},
        {"an object added", level(kCsv, kObject + kObject)},
        {"a tile property", tileProperty},
    };
    for (const auto& c : changed) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(fingerprintOf(c.xml), original);
    }
}

} // namespace
} // namespace pw
