// Which string table a device gets, how texts fall back from the country to
// the language to the base table, that a broken table leaves every text empty
// instead of stopping the game, and the registry of sprites with localized pictures.
#include "data/LocalizationManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <json/value.h>

#include "data/JsonUtils.h"
#include "data/ValueHelper.h"
#include "engine/assets/ImageBytes.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/DeviceLocale.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "engine/render/Sprite.h"

namespace pw {
namespace {

using pw::test::makePng;
using pw::test::ScratchDir;

// Each test writes its own string tables and pictures into a scratch directory, makes that
// directory the only search path, initializes the one shared manager and checks what it then
// returns. The search paths, the texture cache, the release pool, the locale override and the
// manager's own tables outlive a single test, so set-up starts them from a known state and
// tear-down puts them back. Sprites a test registers are listed as well, so that tear-down can
// take them out of the manager's registry.
class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // directory that could not be made.
        ASSERT_TRUE(scratch.isValid());
        // The old paths have to be read before the next line replaces them, as tear-down restores
        // them from this copy.
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().setSearchPaths({scratch.path()});
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override
    {
        DeviceLocale::clearOverride();
        // Registered sprites leave the registry before the pool is cleared. The list holds plain
        // pointers, and a sprite that was created but never registered would be freed by the
        // clearing and leave its pointer dangling.
        for (Sprite* sprite : registered) localization.removeLocalizedTexture(sprite);
        TextureCache::getInstance().removeAllTextures();
        ReleasePool::getInstance().clear();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
        // This runs after the search paths are restored. With the scratch path still set, an empty
        // language would load the scratch "res" table, as the "no language at all" case below
        // shows.
        localization.initWithLanguage("", ""); // back to no table for whoever runs next
    }

    // The directory is relative to the scratch root. Writing the same name again replaces the
    // content, which the loops over broken tables rely on.
    void writeTable(const std::string& directory, const std::string& file, const std::string& json)
    {
        scratch.write(directory + "/" + file, json);
    }

    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
    // Plain pointers that keep nothing alive. A test that lets a sprite die before tear-down must
    // take it off this list first.
    std::vector<Sprite*> registered;
    // The manager is a singleton, so the language and tables set by one call stay until the next
    // initialization.
    LocalizationManager& localization = LocalizationManager::getInstance();
};

// Every table stores the name of its own directory under "from", so the text read back tells which
// table was loaded. For "zh" and "CN" the order is res_zh-CN, res_zh, res; a table of another
// language, such as res_fr in the third case, is passed over.
TEST_F(LocalizationManagerTest, TheMostSpecificStringTableWins)
{
    struct Case {
        const char* name;
        std::vector<const char*> directories; // each holds a strings.json naming itself
        const char* language;
        const char* country;
        const char* expected;
    };
    const Case cases[] = {
        {"locale over language", {"res_zh-CN", "res_zh", "res"}, "zh", "CN", "res_zh-CN"},
        {"language when the locale has none", {"res_zh", "res"}, "zh", "CN", "res_zh"},
        {"base when neither has one", {"res_fr", "res"}, "zh", "CN", "res"},
        {"no country, no locale", {"res_zh-CN", "res_zh", "res"}, "zh", "", "res_zh"},
        {"no language at all", {"res_zh-CN", "res_zh", "res"}, "", "", "res"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps the tables of the case before from winning.
        ScratchDir root;
        FileUtils::getInstance().setSearchPaths({root.path()});
        for (const char* directory : c.directories) {
            root.write(std::string(directory) + "/strings.json", std::string("{\"from\":\"") + directory + "\"}");
        }
        EXPECT_TRUE(localization.initWithLanguage(c.language, c.country));
        EXPECT_EQ(localization.getString("from"), c.expected);
        // The file lookup must agree with the table choice. The root path already ends in a slash,
        // so the directory name is appended directly.
        EXPECT_EQ(localization.getLocalizedFileName("strings.json"),
                  root.path() + c.expected + "/strings.json");
    }
}

TEST_F(LocalizationManagerTest, TheDeviceLanguageComesFromTheLocaleOverride)
{
    writeTable("res", "strings.json", R"({"hello":"Hello"})");
    writeTable("res_fr", "strings.json", R"({"hello":"Bonjour"})");
    // The override is split into language "fr" and country "CA". There is no res_fr-CA here, so
    // the text comes from res_fr, while the reported locale stays "fr-CA".
    ASSERT_TRUE(DeviceLocale::setOverride("fr-CA"));
    EXPECT_TRUE(localization.initWithCurrentLanguage());
    EXPECT_EQ(localization.getLanguage(), "fr");
    EXPECT_EQ(localization.getLocale(), "fr-CA");
    EXPECT_EQ(localization.getString("hello"), "Bonjour");
}

// A player who lists German before French gets the French table the game has,
// not the English base; one whose every language is missing gets the first.
TEST_F(LocalizationManagerTest, TheFirstListedLanguageWithTextsIsChosen)
{
    writeTable("res", "strings.json", R"({"hello":"Hello"})");
    writeTable("res_fr", "strings.json", R"({"hello":"Bonjour"})");
    // The languages are to come from the environment variables set below, so no override may be
    // active.
    DeviceLocale::clearOverride();
    // In the first list "de" has no table and "fr_BE" is served by res_fr, so French wins. In the
    // second, "en" is taken before "fr" although there is no res_en: the base table counts as
    // English. In the third neither language has texts, so the first is reported and the base text
    // shown.
    const struct {
        const char* list;
        const char* language;
        const char* hello;
    } cases[] = {{"de:fr_BE:en", "fr", "Bonjour"}, {"de:en:fr", "en", "Hello"}, {"de:nl", "de", "Hello"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // The four variables stay in force for one pass of the loop, which covers the
        // initialization below. The null values keep the machine's own locale settings out of the
        // choice.
        test::ScopedEnv language("LANGUAGE", c.list);
        test::ScopedEnv lcAll("LC_ALL", nullptr);
        test::ScopedEnv lang("LANG", nullptr);
        test::ScopedEnv lcMessages("LC_MESSAGES", nullptr);
        EXPECT_TRUE(localization.initWithCurrentLanguage());
        EXPECT_EQ(localization.getLanguage(), c.language);
        EXPECT_EQ(localization.getString("hello"), c.hello);
    }
}

TEST_F(LocalizationManagerTest, MissingOrEmptyTextsFallBackThroughTheDefaultTable)
{
    // The locale's own table, and the default table only in the base directory.
    writeTable("res_zh-CN", "strings.json",
               R"({"kept":"strings","empty":"","fontName":"fonts/zh.ttf","chapter_2":"Second"})");
    // The default table has three levels of text: an object for the locale, one for the language,
    // then strings at the top. A key is looked up in that order once the loaded table has no text
    // for it. "fonts" is a separate object, keyed by country.
    writeTable("res", "default_strings.json", R"({
        "zh-CN": {"empty":"locale", "onlyLocale":"locale"},
        "zh":    {"onlyLocale":"language", "onlyLanguage":"language", "kept":"language"},
        "kept":"top", "onlyTop":"top",
        "fonts": {"CN":"fonts/cn.ttf", "default":"fonts/base.ttf"}})");
    writeTable("res", "strings.json", R"({"kept":"base table, not used"})");

    ASSERT_TRUE(localization.initWithLanguage("zh", "CN"));
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"kept", "strings"},        // a text of the table itself stays
        {"empty", "locale"},        // an empty text is filled
        {"onlyLocale", "locale"},   // the locale's override before the language's
        {"onlyLanguage", "language"},
        {"onlyTop", "top"},
        {"missing", ""},            // no text anywhere: empty, never the key
        {"fonts", ""},              // objects of the default table are not texts
        {"zh", ""},
    };
    // For "onlyLocale" both the "zh-CN" and the "zh" object have a text and the first wins;
    // "onlyLanguage" is missing from "zh-CN" and is found in "zh"; "onlyTop" is in neither and
    // comes from the top level.
    for (const Case& c : cases) {
        EXPECT_EQ(localization.getString(c.key), c.text) << c.key;
    }
    // The font name is the "fontName" text of the loaded table, while the country fonts come from
    // the default table. "FR" has no entry there and gets the "default" one.
    EXPECT_EQ(localization.getLocalizedFontName(), "fonts/zh.ttf");
    EXPECT_EQ(localization.getCountryFonts("CN"), "fonts/cn.ttf");
    EXPECT_EQ(localization.getCountryFonts("FR"), "fonts/base.ttf");
    // The number is turned into the key "chapter_2". Chapter 3 has no such key in either table, so
    // its name is empty.
    EXPECT_EQ(localization.getChapterName(2), "Second");
    EXPECT_EQ(localization.getChapterName(3), "");
}

TEST_F(LocalizationManagerTest, ScrambledAndPlainTablesReadAlike)
{
    Json::Value table(Json::objectValue);
    table["hello"] = "scrambled";
    // This table is not written through the scratch helper, so its directory is made here first.
    ASSERT_TRUE(FileUtils::getInstance().createDirectory(scratch.path() + "res_fr"));
    // The last argument asks for the scrambled form of the file; the base table below is plain
    // text.
    ASSERT_TRUE(ValueHelper::writeJsonToFile(table, scratch.path() + "res_fr/strings.json", true));
    writeTable("res", "strings.json", R"({"hello":"plain"})");

    EXPECT_TRUE(localization.initWithLanguage("fr", ""));
    EXPECT_EQ(localization.getString("hello"), "scrambled");
    // "de" has no table of its own, so this call reads the plain base table. It also shows that a
    // second initialization replaces the French texts.
    EXPECT_TRUE(localization.initWithLanguage("de", ""));
    EXPECT_EQ(localization.getString("hello"), "plain");
}

// Initialization fails when the string table cannot be used, and then nothing is kept: no texts,
// no font, no language and no locale. A table that parses but has no string member, such as the
// one with only an object and a number, counts as broken too.
TEST_F(LocalizationManagerTest, ABrokenStringTableLeavesEveryTextEmpty)
{
    const char* const broken[] = {
        "",
        "{\"hello\":\"Hel",           // truncated
        "[\"hello\",\"Hello\"]",      // not an object
        "\"hello\"",
        "{\"hello\":{\"a\":1},\"n\":5}", // no texts at all
        "\xff\xfe\x01garbage",
    };
    for (const char* content : broken) {
        SCOPED_TRACE(content);
        writeTable("res", "strings.json", content);
        // The default table is valid and has both a "hello" and a font, so a fallback to it after
        // the failure would show up in the checks below.
        writeTable("res", "default_strings.json", R"({"hello":"default","fonts":{"default":"f.ttf"}})");
        EXPECT_FALSE(localization.initWithLanguage("en", "GB"));
        EXPECT_EQ(localization.getString("hello"), "");
        EXPECT_EQ(localization.getLocalizedFontName(), "");
        EXPECT_EQ(localization.getLanguage(), "");
        EXPECT_EQ(localization.getLocale(), "");
        EXPECT_EQ(localization.getChapterName(1), "");
    }

    // A string table that does not exist fails like a broken one, even though the default table is
    // still in place.
    std::remove((scratch.path() + "res/strings.json").c_str());
    EXPECT_FALSE(localization.initWithLanguage("en", ""));
    EXPECT_EQ(localization.getString("hello"), "");
}

// Unlike the string table, the default table is optional: when it is broken, initialization still
// succeeds and the loaded texts stay readable.
TEST_F(LocalizationManagerTest, ABrokenDefaultTableOrStrayMembersAreSkipped)
{
    // One member is a real text, which is enough for the table to be accepted. The number, the
    // object and the numeric "fontName" read as empty.
    writeTable("res", "strings.json", R"({"hello":"Hello","count":5,"nested":{"a":"b"},"fontName":7})");
    const char* const defaults[] = {
        "{\"fonts\":",                                        // truncated
        "[1,2,3]",
        R"({"en":[1],"en-GB":"text","fonts":3,"bye":{"x":1}})", // members of the wrong kinds
    };
    // In the last table each member has the wrong kind for its place: an array for the language, a
    // string for the locale, a number for the fonts and an object where a text belongs. Each is
    // passed over, so "bye" finds nothing.
    for (const char* content : defaults) {
        SCOPED_TRACE(content);
        writeTable("res", "default_strings.json", content);
        EXPECT_TRUE(localization.initWithLanguage("en", "GB"));
        EXPECT_EQ(localization.getString("hello"), "Hello");
        EXPECT_EQ(localization.getString("count"), "");
        EXPECT_EQ(localization.getString("nested"), "");
        EXPECT_EQ(localization.getString("bye"), "");
        EXPECT_EQ(localization.getLocalizedFontName(), "");
        EXPECT_EQ(localization.getCountryFonts("GB"), "");
    }
}

TEST_F(LocalizationManagerTest, AnAbsoluteNameIsNotLocalized)
{
    writeTable("res", "strings.json", R"({"a":"b"})");
    writeTable("res_fr", "pic.png", "x");
    // res_fr holds a picture but no string table. The texts therefore come from "res", yet files
    // are still looked for in res_fr first.
    ASSERT_TRUE(localization.initWithLanguage("fr", ""));
    EXPECT_EQ(localization.getLocalizedFileName("/elsewhere/pic.png"), "/elsewhere/pic.png");
    EXPECT_EQ(localization.getLocalizedFileName("pic.png"), scratch.path() + "res_fr/pic.png");
    // A name found in no directory gives an empty string, not the name itself.
    EXPECT_EQ(localization.getLocalizedFileName("nowhere.png"), "");
}

// The tables the game ships: every text the screens ask for exists in English
// and in French, and French is really translated.
TEST_F(LocalizationManagerTest, ShippedTablesHoldEveryTextInBothLanguages)
{
    // Three steps up from tests/src/data lead to the project root, where the content directory
    // lies. The closing slash is needed because names are appended directly.
    const std::string content = std::filesystem::path(__FILE__).parent_path().string() + "/../../../content/";
    ASSERT_TRUE(FileUtils::getInstance().isDirectoryExist(content + "res"));
    FileUtils::getInstance().setSearchPaths({content});

    std::vector<std::string> keys = {"save", "guide_piece", "shop_none", "shop_use", "shop_selected"};
    for (int i = 1; i <= 4; ++i) keys.push_back("select_scene_btn" + std::to_string(i));
    for (int i = 0; i <= 4; ++i) keys.push_back("chapter_" + std::to_string(i));
    for (const char* dialog : {"replay", "exit", "skip", "recover", "rate", "skin", "guide_coins"}) {
        // Seven dialogs with four parts each give 28 keys. With the 5 single ones, 4 scene buttons
        // and 5 chapters, 42 keys are fixed before the catalogue adds its own.
        for (const char* part : {"_title", "_content", "_enter", "_cancel"}) keys.push_back(std::string(dialog) + part);
    }
    // Subtitle lines and effect pictures of the catalogue that name no picture
    // file (no extension) are keys of the tables.
    const Json::Value catalogue =
        ValueHelper::convertStringToJson(FileUtils::getInstance().getStringFromFile(content + "data/data.json"));
    ASSERT_TRUE(catalogue.isObject());
    std::vector<std::string> named;
    for (const Json::Value& script : JsonUtils::getMember(catalogue, "subtitles")) {
        for (const Json::Value& line : script) named.push_back(JsonUtils::getString(line, "fileName"));
    }
    const Json::Value& effects = JsonUtils::getMember(catalogue, "effects");
    ASSERT_TRUE(effects.isObject());
    for (const std::string& effect : effects.getMemberNames()) {
        // "actions" is left out; the other members are walked as lists of groups that may name a
        // texture.
        if (effect == "actions") continue;
        for (const Json::Value& group : effects[effect]) named.push_back(JsonUtils::getString(group, "texture"));
    }
    for (const std::string& name : named) {
        if (!name.empty() && name.find('.') == std::string::npos) keys.push_back(name);
    }

    // English is the default table, the fallback of every language; French
    // must translate every text rather than fall back to it.
    ASSERT_TRUE(localization.initWithLanguage("en", ""));
    for (const std::string& key : keys) EXPECT_FALSE(localization.getString(key).empty()) << key;
    EXPECT_TRUE(FileUtils::getInstance().isFileExist(localization.getLocalizedFontName()));
    EXPECT_TRUE(FileUtils::getInstance().isFileExist(localization.getCountryFonts("US")));
    // Kept as a copy, because the next initialization replaces the English table.
    const std::string englishSave = localization.getString("save");

    ASSERT_TRUE(localization.initWithLanguage("fr", "FR"));
    // The French file is read directly. `getString` would fill a missing text from the default
    // table and so hide the gap this test looks for.
    const Json::Value french = localization.getLocalizedJsonData("strings.json");
    for (const std::string& key : keys) EXPECT_FALSE(JsonUtils::getString(french, key).empty()) << key;
    EXPECT_TRUE(FileUtils::getInstance().isFileExist(localization.getLocalizedFontName()));
    EXPECT_NE(localization.getString("save"), englishSave);
}

// The registry of sprites belongs to the shared manager and survives from test to test, so these
// tests first empty it of leftovers; otherwise their counts would be off.
class LocalizedTextureTest : public LocalizationManagerTest {
protected:
    void SetUp() override
    {
        LocalizationManagerTest::SetUp();
        // Screens of earlier tests may have left titles that only the registry holds.
        ReleasePool::getInstance().clear();
        // This has to follow the clearing of the pool: a sprite the pool still holds counts as
        // used and would stay registered.
        localization.removeUnusedLocalizedTexture();
        writeTable("res", "strings.json", R"({"a":"b"})");
        // The pictures differ in size, so the sprite's rectangle shows which one was loaded: 4 by
        // 2 for the base, 8 by 6 for French. The second chapter has a base picture only.
        scratch.write("res/text/chap_1.png", makePng(4, 2));
        scratch.write("res_fr/text/chap_1.png", makePng(8, 6));
        scratch.write("res/text/chap_2.png", makePng(3, 3));
        scratch.write("other.png", makePng(1, 1));
    }

    // The sprite is not owned by the caller. Clearing the release pool frees it unless the
    // registry or a `RefPtr` holds it by then.
    Sprite* newSprite()
    {
        Sprite* sprite = Sprite::create();
        registered.push_back(sprite);
        return sprite;
    }
};

TEST_F(LocalizedTextureTest, TheSpriteShowsTheWholeLocalizedPicture)
{
    ASSERT_TRUE(localization.initWithLanguage("fr", "FR"));
    Sprite* sprite = newSprite();
    localization.setLocalizedTexture(sprite, "text/chap_1.png", false);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPath(), scratch.path() + "res_fr/text/chap_1.png");
    // The rectangle must take the full 8 by 6 of the French picture.
    EXPECT_EQ(sprite->getTextureRect().size.width, 8.0f);
    EXPECT_EQ(sprite->getTextureRect().size.height, 6.0f);

    // A new name on a registered sprite is loaded at once; the base picture
    // stands in where the language has none.
    localization.setLocalizedTexture(sprite, "text/chap_2.png", false);
    // The registry keeps the name as it was asked for, not the path it resolved to, so the name
    // can be resolved again later.
    EXPECT_EQ(localization.getLocalizedTextureName(sprite), "text/chap_2.png");
    EXPECT_EQ(sprite->getTexture()->getPath(), scratch.path() + "res/text/chap_2.png");
    // Setting a second name on the same sprite replaces its entry instead of adding one.
    EXPECT_EQ(localization.getLocalizedTextureCount(), 1u);

    // A null sprite is ignored, even when loading is forced.
    localization.setLocalizedTexture(nullptr, "text/chap_1.png", true);
    EXPECT_EQ(localization.getLocalizedTextureCount(), 1u);
}

TEST_F(LocalizedTextureTest, TheSameNameIsLoadedAgainOnlyWhenForced)
{
    ASSERT_TRUE(localization.initWithLanguage("fr", ""));
    Sprite* sprite = newSprite();
    localization.setLocalizedTexture(sprite, "text/chap_1.png", false);
    Texture2D* localized = sprite->getTexture();
    ASSERT_NE(localized, nullptr);

    // Something else painted the sprite since: an unforced call leaves it.
    ASSERT_TRUE(sprite->setTexture(std::string("other.png")));
    localization.setLocalizedTexture(sprite, "text/chap_1.png", false);
    EXPECT_NE(sprite->getTexture(), localized);
    localization.setLocalizedTexture(sprite, "text/chap_1.png", true);
    // The very same texture object comes back, since the texture cache still holds the picture
    // under its path.
    EXPECT_EQ(sprite->getTexture(), localized);

    ASSERT_TRUE(sprite->setTexture(std::string("other.png")));
    // A reload acts like a forced call for the registered sprite and paints over the other
    // picture.
    localization.reloadLocalizedTextures();
    EXPECT_EQ(sprite->getTexture(), localized);
}

TEST_F(LocalizedTextureTest, OnlySpritesNothingElseHoldsAreDropped)
{
    ASSERT_TRUE(localization.initWithLanguage("fr", ""));
    // The `RefPtr` stands for a scene that still shows the sprite; it is the reference that keeps
    // this one registered.
    RefPtr<Sprite> onScreen = newSprite();
    Sprite* forgotten = newSprite();
    localization.setLocalizedTexture(onScreen.get(), "text/chap_1.png", false);
    localization.setLocalizedTexture(forgotten, "text/chap_1.png", false);
    ReleasePool::getInstance().clear(); // the frame ends: only the registry holds `forgotten`
    // `forgotten` is freed by the next call, so its pointer must leave the list before tear-down
    // walks it.
    registered = {onScreen.get()};

    localization.removeUnusedLocalizedTexture();
    EXPECT_EQ(localization.getLocalizedTextureCount(), 1u);
    EXPECT_EQ(localization.getLocalizedTextureName(onScreen.get()), "text/chap_1.png");

    localization.removeLocalizedTexture(onScreen.get());
    EXPECT_EQ(localization.getLocalizedTextureCount(), 0u);
    // With the pool cleared and the registry entry gone, the `RefPtr` is the sole holder, which
    // shows that the registry gave back its own reference.
    EXPECT_EQ(onScreen->getReferenceCount(), 1u);
    // The `RefPtr` frees the sprite when the test body ends, before tear-down runs, so the list
    // must not name it any more.
    registered.clear();
}

} // namespace
} // namespace pw
