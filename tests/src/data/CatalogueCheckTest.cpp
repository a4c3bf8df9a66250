// The catalogue checker behind "pwdata check": a record the game could never
// find, or an asset name pointing outside the assets, is reported by place.
#include "data/CatalogueCheck.h"

#include <gtest/gtest.h>

#include "data/ValueHelper.h"

namespace pw {
namespace {

// Parses a catalogue given as JSON text and returns the checker's messages, one string per
// problem; an empty list means nothing was reported.
std::vector<std::string> checkText(const char* text)
{
    Json::Value root = ValueHelper::convertStringToJson(text);
    return CatalogueCheck::check(root);
}

// Looks for a part of a message in the whole list, so tests depend neither on the order of the
// problems nor on their full wording.
bool mentions(const std::vector<std::string>& problems, const std::string& part)
{
    for (const std::string& p : problems) {
        if (p.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(CatalogueCheckTest, MissingAndDuplicateIdsAreNamedByArrayAndIndex)
{
    auto problems = checkText(R"({
        "block": [{"entityID": "block_0"}, {"blockTexture": "b.png"}, {"entityID": ""}],
        "trigger": [{"entityID": "trigger_raft"}, {"entityID": "trigger_stone"}, {"entityID": "trigger_raft"}],
        "character": [{"entityID": "character_hero_little_girl"}]
    })");
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_TRUE(mentions(problems, "block[1]: missing \"entityID\""));
    // An empty id is reported in the same way as an absent one.
    EXPECT_TRUE(mentions(problems, "block[2]: missing \"entityID\""));
    // The later record is the one reported, with the index of the first: 2 repeats 0.
    EXPECT_TRUE(mentions(problems, "trigger[2] \"trigger_raft\": duplicate \"entityID\", first at trigger[0]"));

    // The same id in different arrays is no duplicate.
    EXPECT_TRUE(checkText(R"({"block": [{"entityID": "block_x"}], "decoration": [{"entityID": "block_x"}]})").empty());
}

TEST(CatalogueCheckTest, ShapesPatternsAndAssetNames)
{
    // Eight faults in all: two in the hero record (prefix and path), one each in trigger, price,
    // mud and stonehenge, and two in block, where "ok.png" passes but the absolute path and the
    // bare 5 do not.
    auto problems = checkText(R"({
        "character": [{"entityID": "hero", "render": {"armaturePath": "../outside/hero.ExportJson"}}],
        "trigger": {"entityID": "trigger_raft"},
        "block": [{"entityID": "block_0", "textures": ["ok.png", "/abs.png"]}, 5],
        "price": {"skip": "cheap"},
        "mud": {"grassMud": {"path": "../mud"}},
        "stonehenge": {"a": ["1010", 1]}
    })");
    EXPECT_TRUE(mentions(problems, "character[0] \"hero\": \"entityID\" should start with \"character_\""));
    EXPECT_TRUE(mentions(problems, "character[0] \"hero\".render: \"armaturePath\" '../outside/hero.ExportJson'"));
    EXPECT_TRUE(mentions(problems, "\"trigger\" should be an array"));
    EXPECT_TRUE(mentions(problems, "block[0] \"block_0\": \"textures[1]\" '/abs.png'"));
    EXPECT_TRUE(mentions(problems, "block[1]: not an object"));
    EXPECT_TRUE(mentions(problems, "price \"skip\""));
    EXPECT_TRUE(mentions(problems, "mud \"grassMud\": \"path\" '../mud'"));
    EXPECT_TRUE(mentions(problems, "stonehenge \"a\""));
    // The exact count catches surplus messages, which the searches above would not notice.
    EXPECT_EQ(problems.size(), 8u) << ::testing::PrintToString(problems);

    // A root that is an array gives a single problem, while an empty object gives none, so no
    // section is required.
    EXPECT_EQ(CatalogueCheck::check(Json::Value(Json::arrayValue)).size(), 1u);
    EXPECT_TRUE(checkText("{}").empty());
}

} // namespace
} // namespace pw
