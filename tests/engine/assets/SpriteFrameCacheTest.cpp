// Sprite sheets as packing tools write them, in both key layouts: frames land
// where the sheet says, frames that do not fit their texture are skipped, and a
// texture name may not climb out of the sheet's folder.
#include "engine/assets/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/assets/ImageBytes.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"

namespace pw {
namespace {

using namespace pw::test;

// Wraps the body in the plist root dictionary. The body goes in as it is, so it must be a run of
// key and value pairs with any XML escaping already done.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// Format 2: brace-text keys. hero_run fits its 128 × 64 texture only because
// it is rotated; too_wide does not fit at all.
const std::string kHeroSheet = plist(R"(
  <key>frames</key><dict>
    <key>hero_idle.png</key><dict>
      <key>frame</key><string>{{0,0},{32,48}}</string>
      <key>offset</key><string>{1,-2}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{34,52}</string>
    </dict>
    <key>hero_run.png</key><dict>
      <key>frame</key><string>{{100,0},{60,20}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{60,20}</string>
    </dict>
    <key>too_wide.png</key><dict>
      <key>frame</key><string>{{120,0},{16,16}}</string>
    </dict>
    <key>not_a_frame.png</key><string>{{0,0},{1,1}}</string>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>heroes.png</string>
    <key>size</key><string>{128,64}</string>
  </dict>)");

// Format 3: texture-prefixed keys, an alias, and the real texture name next to
// a placeholder one.
const std::string kItemSheet = plist(R"(
  <key>frames</key><dict>
    <key>key.png</key><dict>
      <key>aliases</key><array><string>key_alias.png</string></array>
      <key>spriteOffset</key><string>{0.5,0}</string>
      <key>spriteSize</key><string>{10,12}</string>
      <key>spriteSourceSize</key><string>{12,12}</string>
      <key>textureRect</key><string>{{2,4},{10,12}}</string>
      <key>textureRotated</key><false/>
    </dict>
    <key>gem.png</key><dict>
      <key>textureRect</key><string>{{20,20},{8,16}}</string>
      <key>textureRotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>3</integer>
    <key>textureFileName</key><string>items-{v}.png</string>
    <key>realTextureFileName</key><string>items.png</string>
  </dict>)");

// The frame cache, the texture cache and the search paths are shared by the whole process, so each
// test starts with both caches empty and puts the search paths back afterwards. The scratch folder
// is a member and therefore outlives TearDown.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        savedSearchPaths = FileUtils::getInstance().getSearchPaths();
        // With the scratch folder as the only search path, a name such as "sheets/heroes.plist"
        // can be found nowhere else.
        FileUtils::getInstance().setSearchPaths({scratch.path()});
        frames.removeAllSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        scratch.write("sheets/heroes.plist", kHeroSheet);
        // Has the 128 × 64 pixels that the sheet's metadata states. The frame rectangles are laid
        // out against this size.
        scratch.write("sheets/heroes.png", makePng(128, 64));
        scratch.write("sheets/items.plist", kItemSheet);
        scratch.write("sheets/items.png", makePng(64, 64));
    }
    void TearDown() override
    {
        // Frames go first because they refer to textures. The release pool is emptied next, so
        // objects still waiting there are let go before the texture cache is cleared and the paths
        // change.
        frames.removeAllSpriteFrames();
        ReleasePool::getInstance().clear();
        TextureCache::getInstance().removeAllTextures();
        FileUtils::getInstance().setSearchPaths(savedSearchPaths);
    }

    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    ScratchDir scratch;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(SpriteFrameCacheTest, ReadsBraceTextSheets)
{
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/heroes.plist"));
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("sheets/heroes.plist"));
    // The sheet has four entries and two survive. too_wide reaches 120 + 16 = 136 on a texture 128
    // wide, and not_a_frame holds a string where a dictionary is needed. Neither makes the load
    // fail.
    EXPECT_EQ(frames.getSpriteFrameCount(), 2u);

    SpriteFrame* idle = frames.getSpriteFrameByName("hero_idle.png");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getRect(), Rect(0, 0, 32, 48));
    EXPECT_EQ(idle->getOffset(), Vec2(1, -2));
    EXPECT_FALSE(idle->isRotated());
    EXPECT_EQ(idle->getOriginalSize(), Size(34, 52));
    ASSERT_NE(idle->getTexture(), nullptr);
    // The sheet says only "heroes.png". It is looked up beside the plist, so the path gains the
    // "sheets/" folder.
    EXPECT_EQ(idle->getTexture()->getPath(), scratch.path() + "sheets/heroes.png");
    EXPECT_EQ(idle->getTexture()->getContentSize(), Size(128, 64));
    // One reference, the cache's own: neither loading nor looking the frame up by name leaves
    // another behind. A caller who wants to keep the frame must take its own reference.
    EXPECT_EQ(idle->getReferenceCount(), 1u);

    SpriteFrame* run = frames.getSpriteFrameByName("hero_run.png");
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->isRotated());
    // The rectangle keeps the sheet's 60 × 20, the upright size. On the texture the rotated frame
    // covers 20 × 60, so it reaches 100 + 20 = 120 across and 60 down and fits in 128 × 64.
    // Unrotated it would reach 160.
    EXPECT_EQ(run->getRect(), Rect(100, 0, 60, 20));
    // Frames of one sheet share a single texture object.
    EXPECT_EQ(run->getTexture(), idle->getTexture());

    EXPECT_EQ(frames.getSpriteFrameByName("too_wide.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("not_a_frame.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, ReadsTexturePrefixedSheetsWithAliases)
{
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/items.plist"));
    SpriteFrame* key = frames.getSpriteFrameByName("key.png");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getRect(), Rect(2, 4, 10, 12));
    EXPECT_EQ(key->getOffset(), Vec2(0.5f, 0));
    EXPECT_EQ(key->getOriginalSize(), Size(12, 12));
    // The sheet names both "items-{v}.png" and "items.png", and only the second exists. The load
    // works because realTextureFileName wins over textureFileName.
    EXPECT_EQ(key->getTexture()->getPath(), scratch.path() + "sheets/items.png");
    // An alias is a second name for the same object, not a copy, so the pointers are compared.
    EXPECT_EQ(frames.getSpriteFrameByName("key_alias.png"), key);

    SpriteFrame* gem = frames.getSpriteFrameByName("gem.png");
    // Rotated, the 8 × 16 frame covers 16 × 8 from (20,20), well inside the 64 × 64 texture.
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(gem->isRotated());
    // No source size given: the untrimmed size is the frame's own.
    EXPECT_EQ(gem->getOriginalSize(), Size(8, 16));
}

TEST_F(SpriteFrameCacheTest, ReadsPlainNumberFrames)
{
    scratch.write("old.png", makePng(32, 32));
    // Format 0 gives every number its own key. All eight values differ, so a mixed-up key shows in
    // the checks below.
    scratch.write("old.plist", plist(R"(
      <key>frames</key><dict><key>dot</key><dict>
        <key>x</key><real>4</real><key>y</key><real>6</real>
        <key>width</key><real>8</real><key>height</key><real>10</real>
        <key>offsetX</key><real>-1</real><key>offsetY</key><real>2</real>
        <key>originalWidth</key><real>12</real><key>originalHeight</key><real>14</real>
      </dict></dict>
      <key>metadata</key><dict><key>format</key><integer>0</integer></dict>)"));
    // No texture named: the sheet's own name with ".png".
    ASSERT_TRUE(frames.addSpriteFramesWithFile("old.plist"));
    SpriteFrame* dot = frames.getSpriteFrameByName("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getRect(), Rect(4, 6, 8, 10));
    EXPECT_EQ(dot->getOffset(), Vec2(-1, 2));
    EXPECT_EQ(dot->getOriginalSize(), Size(12, 14));
    EXPECT_EQ(dot->getTexture()->getPath(), scratch.path() + "old.png");
}

TEST_F(SpriteFrameCacheTest, TextureNamesMayNotLeaveTheSheetFolder)
{
    // The file exists and has the same 128 × 64 size as heroes.png, so the hero frames would fit
    // it. If "../secret.png" were followed the load would succeed, and a refusal cannot be blamed
    // on a missing or small texture.
    scratch.write("secret.png", makePng(128, 64));
    // Four ways out: a plain parent step, an absolute path, a climb hidden behind a subfolder, and
    // a backslash as the separator. The third needs its steps counted: one down, two up, ending
    // one above the sheet's folder.
    for (const char* name : {"../secret.png", "/etc/secret.png", "a/../../secret.png", "..\\secret.png"}) {
        SCOPED_TRACE(name);
        std::string sheet = kHeroSheet;
        // "heroes.png" is 10 characters long and stands in the sheet once, as the texture name, so
        // the frames stay untouched.
        sheet.replace(sheet.find("heroes.png"), 10, name);
        scratch.write("sheets/escape.plist", sheet);
        EXPECT_FALSE(frames.addSpriteFramesWithFile("sheets/escape.plist"));
        EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
    }
    // No texture may have been loaded along the way either: the name has to be refused before the
    // texture cache is asked for the file.
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsAddNothing)
{
    scratch.write("sheets/no_texture.plist",
                  plist("<key>frames</key><dict/><key>metadata</key><dict>"
                        "<key>textureFileName</key><string>gone.png</string></dict>"));
    scratch.write("sheets/no_frames.plist", plist("<key>metadata</key><dict/>"));
    // Format 9 is paired with a texture that exists, so the refusal cannot come from a missing
    // picture.
    scratch.write("sheets/bad_format.plist",
                  plist("<key>frames</key><dict/><key>metadata</key><dict>"
                        "<key>format</key><integer>9</integer><key>textureFileName</key>"
                        "<string>heroes.png</string></dict>"));
    // Well-formed up to the point where it stops, with every element still open.
    scratch.write("sheets/garbage.plist", "<plist><dict><key>frames</key>");
    // The last name was never written, so it covers a sheet that cannot be read at all.
    for (const char* name : {"sheets/no_texture.plist", "sheets/no_frames.plist", "sheets/bad_format.plist",
                             "sheets/garbage.plist", "sheets/missing.plist"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(frames.addSpriteFramesWithFile(name));
        // A failed load must not be noted as loaded.
        EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(name));
    }
    EXPECT_EQ(frames.getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, RemoveUnusedKeepsHeldFramesAndReloadKeepsTheirIdentity)
{
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/heroes.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/items.plist"));
    SpriteFrame* idle = frames.getSpriteFrameByName("hero_idle.png");
    SpriteFrame* key = frames.getSpriteFrameByName("key.png");
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(key, nullptr);
    // From here idle and key each have a holder besides the cache. hero_run and gem have none, so
    // the sweep below may take them.
    RefPtr<SpriteFrame> shownIdle(idle);
    RefPtr<SpriteFrame> shownKey(key); // cached under two names

    // One outside reference to key must save both of its names. A sweep that judged name by name
    // could drop key_alias while key.png stayed.
    frames.removeUnusedSpriteFrames();
    EXPECT_EQ(frames.getSpriteFrameByName("hero_idle.png"), idle);
    EXPECT_EQ(frames.getSpriteFrameByName("hero_run.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("key.png"), key);
    EXPECT_EQ(frames.getSpriteFrameByName("key_alias.png"), key);
    EXPECT_EQ(frames.getSpriteFrameByName("gem.png"), nullptr);

    // Loading the sheet again brings back what went and keeps what stayed.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/heroes.plist"));
    // The same object as before, not an equal new one: whoever still holds the old frame and
    // whoever asks by name now must share it. The sweep must also not leave the sheet marked as
    // complete, or hero_run would not return.
    EXPECT_EQ(frames.getSpriteFrameByName("hero_idle.png"), idle);
    EXPECT_NE(frames.getSpriteFrameByName("hero_run.png"), nullptr);

    // Unlike the sweep, this drops the sheet's frames even while someone holds them. Frames from
    // the other sheet stay.
    frames.removeSpriteFramesFromFile("sheets/heroes.plist");
    EXPECT_EQ(frames.getSpriteFrameByName("hero_idle.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("hero_run.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("key.png"), key);
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("sheets/heroes.plist"));
    // Only shownIdle's reference is left, so the cache gave up its own and the frame itself is
    // still alive.
    EXPECT_EQ(shownIdle->getReferenceCount(), 1u);

    // The textures of dropped frames become unused in turn.
    shownIdle.reset();
    shownKey.reset();
    frames.removeAllSpriteFrames();
    TextureCache::getInstance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, ANameKeepsItsFirstFrameUntilReplacedByHand)
{
    std::string twin = kItemSheet;
    // The text replaced is 15 characters long, as is the new one. The twin keeps all names and the
    // texture of the items sheet, and only key.png gets another rectangle, which also fits: 30 + 4
    // = 34 of 64.
    twin.replace(twin.find("{{2,4},{10,12}}"), 15, "{{30,30},{4,4}}");
    scratch.write("sheets/twin.plist", twin);
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/items.plist"));
    SpriteFrame* key = frames.getSpriteFrameByName("key.png");
    // Every name in the twin is already taken, yet the load counts as a success. It just leaves
    // the frames that are there.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheets/twin.plist"));
    EXPECT_EQ(frames.getSpriteFrameByName("key.png"), key);
    EXPECT_EQ(key->getRect(), Rect(2, 4, 10, 12));

    // Removing the second sheet does not take the first sheet's frame.
    frames.removeSpriteFramesFromFile("sheets/twin.plist");
    EXPECT_EQ(frames.getSpriteFrameByName("key.png"), key);

    // The texture is taken from key before the name is given away, since replacing the entry drops
    // a reference to the old frame. With no original size passed, the rectangle's 1 × 1 is used.
    SpriteFrame* byHand = SpriteFrame::create(key->getTexture(), Rect(0, 0, 1, 1));
    // Adding a frame by hand overwrites the name, where loading a sheet would leave the first one
    // in place.
    frames.addSpriteFrame(byHand, "key.png");
    EXPECT_EQ(frames.getSpriteFrameByName("key.png"), byHand);
    EXPECT_EQ(byHand->getOriginalSize(), Size(1, 1));
    EXPECT_TRUE(frames.removeSpriteFrameByName("key.png"));
    // The name is gone after the first call, and the result says whether anything was removed.
    EXPECT_FALSE(frames.removeSpriteFrameByName("key.png"));
}

} // namespace
} // namespace pw
