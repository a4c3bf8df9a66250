// An entity's record: the catalogue default under the map's properties. A map
// property wins, writes never reach the catalogue, and sub-records share the
// parent's storage.
#include "data/GameData.h"

#include <gtest/gtest.h>

#include "data/ValueHelper.h"

namespace pw {
namespace {

// The catalogue layer used by most tests here. It holds each kind the getters must cope with: real
// booleans beside the text "true", an array mixing numbers and text, a vector in text form, a
// sub-record and an array of records.
Json::Value raftRecord()
{
    return ValueHelper::convertStringToJson(R"({
        "entityID": "trigger_raft", "moveSpeed": 120, "moveLength": 3.5, "isShow": true,
        "recoverable": false, "flagText": "true", "textures": ["a.png", "b.png"], "lengths": [1, "2", 3.5],
        "anchor": "{0.5,0}", "render": {"renderType": "sprite", "scale": 2},
        "steps": [{"delay": 1}, {"delay": 2}]
    })");
}

TEST(GameDataTest, MapPropertiesOverrideTheCatalogueAndRemovalClearsBoth)
{
    // Map properties arrive as text. "200" hides the catalogue's 120, and the getter does the
    // conversion: getInt gives 200 while getString returns the text unchanged.
    VariantMap props{{"moveSpeed", VariantValue("200")}, {"name", VariantValue("raft")}};
    GameDataPtr data = GameData::create(raftRecord(), props);
    EXPECT_EQ(data->getInt("moveSpeed"), 200);
    EXPECT_FLOAT_EQ(data->getFloat("moveLength"), 3.5f);
    EXPECT_EQ(data->getString("name"), "raft");
    EXPECT_EQ(data->getString("moveSpeed"), "200");
    EXPECT_EQ(data->getString("missing", "dflt"), "dflt");
    EXPECT_TRUE(data->hasKey("entityID"));

    data->removeKey("moveSpeed");
    EXPECT_FALSE(data->hasKey("moveSpeed"));
    // Removal has to reach both layers. If only the map's "200" went, the catalogue's 120 would
    // show through again instead of the default -1.
    EXPECT_EQ(data->getInt("moveSpeed", -1), -1);

    // Writes land in the dynamic layer only; the static layer is untouched.
    data->putInt("moveLength", 9);
    EXPECT_EQ(data->getInt("moveLength"), 9);
    EXPECT_DOUBLE_EQ(data->getStaticDataCopy()["moveLength"].asDouble(), 3.5);
}

TEST(GameDataTest, BooleansGoThroughTheIntegerInBothLayers)
{
    GameDataPtr data = GameData::create(raftRecord(),
                                        VariantMap{{"one", VariantValue("1")}, {"word", VariantValue("true")},
                                                   {"zero", VariantValue("0")}, {"real", VariantValue(true)}});
    struct Case {
        const char* key;
        bool expected;
    };
    // A text counts by its leading number, so "1" is true, while "true" has no number, reads as 0
    // and is false in either layer. A real boolean keeps its value, and 120 is true because it is
    // not zero.
    const Case cases[] = {
        {"one", true},  {"word", false},       {"zero", false}, {"real", true},
        {"isShow", true}, {"recoverable", false}, {"flagText", false}, {"moveSpeed", true},
    };
    // The default passed in is the opposite of the expected value, so a getter that merely fell
    // back to its default would fail.
    for (const Case& c : cases) EXPECT_EQ(data->getBool(c.key, !c.expected), c.expected) << c.key;
    EXPECT_TRUE(data->getBool("missing", true));
    EXPECT_TRUE(data->getBool("render", true)) << "a sub-record is no boolean";
}

TEST(GameDataTest, TextFormsAndArraysFromEitherLayer)
{
    GameDataPtr data = GameData::create(raftRecord(), VariantMap{{"pos", VariantValue("{3,4}")},
                                                                 {"bad", VariantValue("{3,")},
                                                                 {"ids", VariantValue(VariantVector{
                                                                              VariantValue("4"), VariantValue(5)})}});
    EXPECT_EQ(data->getVec2("pos"), Vec2(3, 4));
    EXPECT_EQ(data->getVec2("anchor"), Vec2(0.5f, 0));
    EXPECT_EQ(data->getVec2("missing", Vec2(1, 1)), Vec2(1, 1));
    // A text that breaks off, and a plain number such as moveSpeed, give the caller's default and
    // not a zero vector.
    EXPECT_EQ(data->getVec2("bad", Vec2(1, 1)), Vec2(1, 1));
    EXPECT_EQ(data->getVec2("moveSpeed", Vec2(1, 1)), Vec2(1, 1));
    EXPECT_EQ(data->getStringArray("textures"), (std::vector<std::string>{"a.png", "b.png"}));
    // Elements are converted one by one, so the text "4" and the number 5 both become integers,
    // just as the "2" among the lengths becomes 2.0.
    EXPECT_EQ(data->getIntArray("ids"), (std::vector<int>{4, 5}));
    EXPECT_EQ(data->getFloatArray("lengths"), (std::vector<float>{1, 2, 3.5f}));
    // A single number is not taken as an array of one element; the result is empty, as for a
    // missing key.
    EXPECT_TRUE(data->getIntArray("moveSpeed").empty());
    EXPECT_TRUE(data->getStringArray("missing").empty());

    std::vector<GameDataPtr> steps = data->getDataArray("steps");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1]->getInt("delay"), 2);
}

TEST(GameDataTest, ChildRecordWritesIntoItsParent)
{
    GameDataPtr hero = GameData::create(raftRecord(), VariantMap{});
    {
        // The child lives only inside this block. The parent is examined after it is gone, so both
        // writes must sit in the parent's own map and not in the child.
        GameDataPtr render = hero->getData("render");
        EXPECT_EQ(render->getString("renderType"), "sprite");
        render->putInt("sizeStrategy", 2);
        render->putSize("size", Size(40, 92));
    }
    const VariantMap& parent = hero->getRawDynamicData();
    // The parent began with no map properties at all, so this entry exists only because a child
    // was asked for and written to.
    ASSERT_EQ(parent.at("render").getType(), VariantValue::Type::MAP);
    EXPECT_EQ(parent.at("render").asValueMap().at("sizeStrategy").asInt(), 2);
    // A later child sees both layers again.
    GameDataPtr again = hero->getData("render");
    EXPECT_EQ(again->getInt("sizeStrategy"), 2);
    // The scale comes from the catalogue and sizeStrategy from the earlier child's write: getData
    // joins both layers, where getDataCopy takes just one.
    EXPECT_FLOAT_EQ(again->getFloat("scale"), 2.0f);

    // Absent everywhere: the parent gains an empty map (and a null static member).
    hero->getData("movement")->putInt("moveSpeed", 150);
    EXPECT_EQ(hero->getRawDynamicData().at("movement").asValueMap().at("moveSpeed").asInt(), 150);
    // Asking for a child adds its name to the parent, so getData is not a plain read. Code that
    // only wants to look can use getDataCopy, which gives null for a missing name and is tested
    // below.
    EXPECT_TRUE(hero->getRawStaticData().isMember("movement"));
}

TEST(GameDataTest, DetachedCopiesTakeOneLayer)
{
    GameDataPtr data = GameData::create(raftRecord(),
                                        VariantMap{{"render", VariantValue(VariantMap{{"scale", VariantValue(3)}})}});
    GameDataPtr fromMap = data->getDataCopy("render");
    ASSERT_TRUE(fromMap);
    EXPECT_EQ(fromMap->getStaticData(), nullptr) << "the dynamic entry wins and brings no static layer";
    EXPECT_EQ(fromMap->getInt("scale"), 3);
    // renderType stands only in the catalogue's "render". The map's entry replaces that sub-record
    // whole instead of being laid over it, so the key is gone.
    EXPECT_FALSE(fromMap->hasKey("renderType"));
    fromMap->putInt("scale", 5);
    // A new copy still reads 3, so the 5 written to the first copy never reached the parent.
    EXPECT_EQ(data->getDataCopy("render")->getInt("scale"), 3);

    data->removeKey("render");
    GameDataPtr fromStatic = data->getDataCopy("steps");
    ASSERT_TRUE(fromStatic);
    // "steps" exists only in the catalogue, so here the copy carries a static layer, and that
    // layer is the array itself.
    EXPECT_TRUE(fromStatic->getStaticData()->isArray());
    EXPECT_EQ(data->getDataCopy("missing"), nullptr);
}

TEST(GameDataTest, ReferencesShareAndCopiesDetach)
{
    Json::Value catalogue = raftRecord();
    VariantMap props{{"name", VariantValue("raft")}};
    // Neither layer is copied: the write below turns up in `props`. Both locals must therefore
    // outlive `shared`.
    GameDataPtr shared = GameData::createRef(&catalogue, &props);
    EXPECT_TRUE(shared->getStaticIsReference());
    EXPECT_TRUE(shared->getDynamicIsReference());
    shared->putInt("extra", 1);
    EXPECT_EQ(props.at("extra").asInt(), 1);

    // Copying a record that refers to outside storage gives one that owns its layers, so the
    // removal and the write that follow leave `catalogue` and `props` as they were.
    GameDataPtr copy = GameData::create(*shared);
    EXPECT_FALSE(copy->getStaticIsReference());
    copy->removeKey("moveSpeed");
    copy->putInt("extra", 2);
    EXPECT_TRUE(catalogue.isMember("moveSpeed"));
    EXPECT_EQ(props.at("extra").asInt(), 1);

    // Null pointers are accepted and count as two empty layers: reads give the default and the
    // copies are a null value and an empty map.
    GameDataPtr none = GameData::createRef(nullptr, nullptr);
    EXPECT_FALSE(none->getStaticIsReference());
    EXPECT_FALSE(none->hasKey("entityID"));
    EXPECT_EQ(none->getInt("moveSpeed", 7), 7);
    EXPECT_TRUE(none->getStaticDataCopy().isNull());
    EXPECT_TRUE(none->getDynamicDataCopy().empty());

    // A static layer that is no object (a bad record) has no keys and survives writes.
    GameDataPtr odd = GameData::create(Json::Value("not a record"));
    EXPECT_FALSE(odd->hasKey("x"));
    // JsonCpp refuses to look up or remove members on a value that is a text, so both removeKey
    // and getData have to check the kind of the layer first.
    odd->removeKey("x");
    GameDataPtr child = odd->getData("render");
    child->putInt("scale", 1);
    EXPECT_EQ(child->getInt("scale"), 1);
    // clear also drops a static layer that is no object, leaving null and not the text.
    odd->clear();
    EXPECT_TRUE(odd->getStaticDataCopy().isNull());
}

TEST(GameDataTest, TexturesAreNamedOnlyInsideTheAssets)
{
    GameDataPtr data = GameData::create(VariantMap{{"up", VariantValue("../../etc/passwd")},
                                                   {"abs", VariantValue("/etc/passwd")},
                                                   {"empty", VariantValue("")}});
    // A name that climbs out of the directory, an absolute path, an empty name and a missing key
    // give null alike, so callers must be ready for no texture.
    EXPECT_EQ(data->getTexture("up"), nullptr);
    EXPECT_EQ(data->getTexture("abs"), nullptr);
    EXPECT_EQ(data->getTexture("empty"), nullptr);
    EXPECT_EQ(data->getTexture("missing"), nullptr);
}

} // namespace
} // namespace pw
