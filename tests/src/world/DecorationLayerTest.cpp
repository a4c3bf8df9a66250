// Decorations and the decoration layers: the slot each layer fills in its
// world, finding a decoration by cell and by point, animated pictures from a
// record, and the fades that follow the worlds through a flip.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/assets/ImageBytes.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ScratchDir.h"
#include "framework/MessageId.h"
#include "world/Decoration.h"
#include "world/DecorationLayer.h"
#include "world/Universe.h"
#include "world/World.h"
#include "world/WorldMessages.h"

namespace pw {
namespace {

using test::ScratchDir;
using Kind = DecorationLayer::Kind;

// Puts decoration layers into two bare worlds registered with the universe and checks where they
// and their pictures sit and when they show. A test adds layers to a world, writes small images
// into the scratch folder and turns them into decorations placed by cell. No scene runs: time
// passes when step feeds the shared action manager, and load and flip events are posted on the
// universe, which passes them down to both worlds. The universe, the search paths and the release
// pool are shared with other tests, so tear-down puts the paths back, drops the worlds and drains
// the pool.
class DecorationLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        Universe* universe = Universe::getInstance();
        for (WorldType type : {WorldType::Black, WorldType::White}) {
            universe->setWorld(type, World::createBare(type));
        }
        black = universe->getWorld(WorldType::Black);
        white = universe->getWorld(WorldType::White);
        // Copied before the scratch folder joins the list, so that TearDown can put back exactly
        // what was there.
        searchPaths = FileUtils::getInstance().getSearchPaths();
        FileUtils::getInstance().addSearchPath(scratch.path(), true);
    }

    void TearDown() override
    {
        FileUtils::getInstance().setSearchPaths(searchPaths);
        for (WorldType type : {WorldType::Black, WorldType::White}) Universe::getInstance()->setWorld(type, nullptr);
        ReleasePool::getInstance().clear();
    }

    // Adding the layer as a component is what ties it to the world and fills the slot of its kind.
    DecorationLayer* addLayer(World* world, Kind kind = Kind::Middle)
    {
        DecorationLayer* layer = DecorationLayer::create(kind);
        world->addComp(layer);
        return layer;
    }

    // A still picture of the whole image, placed on the grid.
    Decoration* picture(const std::string& name, int width, int height, Vec2 coord, Size cells)
    {
        scratch.write(name, test::makePng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)));
        // The name is appended without a separator, so the scratch path must already end in one.
        Texture2D* texture = TextureCache::getInstance().addImage(scratch.path() + name);
        Decoration* decoration =
            Decoration::create(texture, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
        // The cell count also sets the scale: a 32 x 48 picture over 2 x 3 cells gives 16-point
        // cells. Creation can give null, as it does for a missing texture, and that null is handed
        // on to the caller.
        if (decoration) decoration->initDecoration(coord, cells);
        return decoration;
    }

    // Advances the actions in frames of 1/60 s without running the director's main loop. The small
    // slack absorbs rounding in the summed time: step(0.3f) means 18 frames, and a sum ending just
    // under 0.3 must not add a nineteenth.
    static void step(float seconds)
    {
        constexpr float kFrame = 1.0f / 60.0f;
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) Director::getInstance()->getActionManager()->update(kFrame);
    }

    static void postUniverse(int id, void* data) { Universe::getInstance()->postMessage(id, data); }

    ScratchDir scratch;
    std::vector<std::string> searchPaths;
    // Both pointers are borrowed from the universe and must not be used once TearDown has replaced
    // the worlds with null.
    World* black = nullptr;
    World* white = nullptr;
};

TEST_F(DecorationLayerTest, EachKindFillsItsOwnSlotUntilItLeaves)
{
    for (Kind kind : {Kind::Back, Kind::Middle, Kind::Front}) {
        DecorationLayer* layer = addLayer(black, kind);
        // The list copies the pointers, so it has to be built after the layer has been added.
        const std::vector<DecorationLayer*> slots{black->getBackDecorationLayer(), black->getMiddleDecorationLayer(),
                                                  black->getFrontDecorationLayer()};
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // The kind's numeric value serves as an index here, so Back, Middle and Front must
            // keep the values 0, 1 and 2, in the order of the list above.
            EXPECT_EQ(slots[i], i == static_cast<std::size_t>(kind) ? layer : nullptr) << "slot " << i;
        }
        EXPECT_EQ(layer->getWorld(), black);
        // Taking the layer out must empty its slot again; the next round relies on it, because it
        // expects null in the two slots it does not fill.
        black->removeComp(layer);
        EXPECT_EQ(black->getBackDecorationLayer(), nullptr);
        EXPECT_EQ(black->getMiddleDecorationLayer(), nullptr);
        EXPECT_EQ(black->getFrontDecorationLayer(), nullptr);
    }
}

TEST_F(DecorationLayerTest, DecorationsAreFoundByCellAndByPointTopmostFirst)
{
    DecorationLayer* layer = addLayer(black);
    // Without a map a picture keeps its own size: 16-point cells here.
    Decoration* rock = picture("rock.png", 32, 48, Vec2{2, 1}, Size{2, 3});
    // Lies inside the rock, which covers columns 2 to 3 and rows 1 to 3, so cell (3, 2) belongs to
    // both pictures.
    Decoration* flower = picture("flower.png", 16, 16, Vec2{3, 2}, Size{1, 1});
    ASSERT_TRUE(rock && flower);
    // Cell (2, 1) times 16 points gives the corner (32, 16); the size stays that of the image.
    EXPECT_EQ(rock->getBoundingBox(), (Rect{32, 16, 32, 48}));
    layer->addDecoration(rock);
    layer->addDecoration(flower);
    // Adding the same decoration again must not list it twice, or one removal would leave an entry
    // behind.
    layer->addDecoration(flower);
    EXPECT_EQ(layer->getAllDecorations(), (std::vector<Decoration*>{rock, flower}));
    EXPECT_EQ(rock->getParent(), layer);
    EXPECT_EQ(rock->getWorld(), black);

    struct Case {
        Vec2 coord;
        Vec2 point;
        Decoration* found;
    };
    // The rock spans x 32 to 64 and y 16 to 64. The points (33, 17) and (63, 63) fall just inside,
    // (31, 20) and (40, 65) just outside. Where both pictures overlap, the flower wins because it
    // was added later.
    const Case cases[] = {
        {{2, 1}, {33, 17}, rock},   {{3, 3}, {63, 63}, rock},     {{3, 2}, {50, 40}, flower},
        {{4, 1}, {70, 20}, nullptr}, {{1, 1}, {31, 20}, nullptr}, {{2, 4}, {40, 65}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer->getDecoration(c.coord), c.found) << "cell " << c.coord.x << "," << c.coord.y;
        EXPECT_EQ(layer->getDecorationByPos(c.point), c.found) << "point " << c.point.x << "," << c.point.y;
    }

    // With the flower gone, the same cell must give the rock that lay beneath it.
    layer->removeDecoration(flower);
    EXPECT_EQ(layer->getDecoration(Vec2{3, 2}), rock);
    EXPECT_EQ(layer->getAllDecorations(), std::vector<Decoration*>{rock});
}

TEST_F(DecorationLayerTest, AnimatedDecorationLoopsTheFramesItFinds)
{
    scratch.write("anim/leaf/0.png", test::makePng(24, 40));
    scratch.write("anim/leaf/1.png", test::makePng(24, 40));
    // Frame 2 comes from a loaded sheet; frame 3 is nowhere.
    scratch.write("sheet.png", test::makePng(64, 64));
    SpriteFrame* sheetFrame =
        SpriteFrame::create(TextureCache::getInstance().addImage(scratch.path() + "sheet.png"), Rect{0, 0, 24, 40});
    // Registered under the very name the animation looks up for frame 2, for which no file was
    // written.
    SpriteFrameCache::getInstance().addSpriteFrame(sheetFrame, "anim/leaf/2.png");

    Decoration* leaf = Decoration::create(GameData::create(VariantMap{{"animationPath", VariantValue("anim/leaf")},
                                                                      {"frameCount", VariantValue("4")},
                                                                      {"frameInterval", VariantValue("0.2")}}));
    // The cache is shared, so the entry is taken out again before any check can end the test. The
    // animation must hold the frame itself, since it is compared after the removal.
    SpriteFrameCache::getInstance().removeSpriteFrameByName("anim/leaf/2.png");
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(leaf->getAnimation(), nullptr);
    const auto& frames = leaf->getAnimation()->getFrames();
    // Four frames were asked for and one cannot be found: the gap is skipped and the rest still
    // play.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2].spriteFrame.get(), sheetFrame);
    EXPECT_FLOAT_EQ(leaf->getAnimation()->getDelayPerUnit(), 0.2f);
    EXPECT_EQ(leaf->getContentSize(), (Size{24, 40}));
    // The loop is started by creation itself, before the decoration has been given a cell or a
    // layer.
    EXPECT_NE(leaf->getActionByTag(Decoration::kAnimationActionTag), nullptr);

    struct Case {
        const char* path;
        const char* why;
    };
    const Case refused[] = {{"../anim/leaf", "climbs out of the assets"},
                            {"/tmp/anim/leaf", "absolute"},
                            {"", "no path"},
                            {"anim/none", "no frames"}};
    for (const Case& c : refused) {
        EXPECT_EQ(Decoration::create(GameData::create(VariantMap{{"animationPath", VariantValue(c.path)}})), nullptr)
            << c.why;
    }
    // The rectangle picks the texture overload; without a texture it refuses, just as the record
    // overload does above.
    EXPECT_EQ(Decoration::create(nullptr, Rect{0, 0, 16, 16}), nullptr);
}

TEST_F(DecorationLayerTest, InstantFlipSwitchesLayerAndDecorationsAtOnce)
{
    DecorationLayer* layer = addLayer(black);
    Decoration* rock = picture("rock.png", 16, 16, Vec2{0, 0}, Size{1, 1});
    layer->addDecoration(rock);
    // Begins with hiding because a new layer is visible, then goes back and forth so that each
    // direction starts from the opposite state.
    for (bool show : {false, true, false}) {
        layer->runFlipAction(show, 0.001f);
        for (Node* node : {static_cast<Node*>(layer), static_cast<Node*>(rock)}) {
            EXPECT_EQ(node->isVisible(), show);
            EXPECT_EQ(node->getOpacity(), show ? 255 : 0);
            // No step is made, so the short flip must set the end state directly and leave no fade
            // running. The rock is a still picture; an animated one would keep its own loop action
            // here.
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        }
    }
}

TEST_F(DecorationLayerTest, TimedFlipFadesDecorationsInTheLastQuarterAndKeepsTheirAnimation)
{
    scratch.write("anim/leaf/0.png", test::makePng(16, 16));
    DecorationLayer* layer = addLayer(black);
    Decoration* leaf = Decoration::create(GameData::create(VariantMap{{"animationPath", VariantValue("anim/leaf")}}));
    ASSERT_NE(leaf, nullptr);
    leaf->initDecoration(Vec2{0, 0}, Size{1, 1});
    layer->addDecoration(leaf);
    // No scene is there to enter the layer, so it is done by hand and paired with onExit at the
    // end.
    layer->onEnter();

    // Hiding: the pictures are gone after a quarter, the layer after half.
    layer->runFlipAction(false, 1.0f);
    // 0.3 s lies between the quarter, where the pictures end, and the half, where the layer ends,
    // so the two can be told apart.
    step(0.3f);
    EXPECT_FALSE(leaf->isVisible());
    EXPECT_EQ(leaf->getOpacity(), 0);
    EXPECT_TRUE(layer->isVisible());
    step(0.3f);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(layer->getOpacity(), 0);

    // Showing: the layer comes back after half, the pictures only in the last quarter.
    layer->runFlipAction(true, 1.0f);
    // At 0.6 s the layer's half has passed, but the pictures wait until 0.75 s.
    step(0.6f);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_FALSE(leaf->isVisible());
    // Now at 0.8 s, 0.05 s into a fade of 0.25 s: visible but not yet opaque.
    step(0.2f);
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_LT(leaf->getOpacity(), 255);
    step(0.25f);
    EXPECT_EQ(leaf->getOpacity(), 255);
    EXPECT_EQ(layer->getOpacity(), 255);
    // A flip may stop its own fades but not every action of the picture, or the leaf would stand
    // still after the first flip.
    EXPECT_NE(leaf->getActionByTag(Decoration::kAnimationActionTag), nullptr);
    layer->onExit();
}

TEST_F(DecorationLayerTest, LayersFollowTheirWorldThroughLoadAndFlip)
{
    DecorationLayer* blackLayer = addLayer(black);
    DecorationLayer* whiteLayer = addLayer(white);
    Decoration* blackRock = picture("rock.png", 16, 16, Vec2{0, 0}, Size{1, 1});
    Decoration* whiteRock = picture("rock.png", 16, 16, Vec2{0, 0}, Size{1, 1});
    blackLayer->addDecoration(blackRock);
    whiteLayer->addDecoration(whiteRock);
    // Layer and picture must both be fully on. A half-faded pair is neither shown nor hidden,
    // which is why the second helper is not just the negation of this one.
    auto shown = [](DecorationLayer* layer, Decoration* decoration) {
        return layer->isVisible() && layer->getOpacity() == 255 && decoration->isVisible() &&
               decoration->getOpacity() == 255;
    };
    auto hidden = [](DecorationLayer* layer, Decoration* decoration) {
        return !layer->isVisible() && layer->getOpacity() == 0 && !decoration->isVisible() &&
               decoration->getOpacity() == 0;
    };

    // After the load only the current (black) world's decorations show, and
    // the other world's layer is turned with its terrain.
    LoadStageData loaded{1};
    // The record lives on the stack and the results are checked right after, so the message has to
    // be handled before the post returns.
    postUniverse(MessageId::MapLoadStatusChanged, &loaded);
    EXPECT_TRUE(shown(blackLayer, blackRock));
    EXPECT_TRUE(hidden(whiteLayer, whiteRock));
    EXPECT_FLOAT_EQ(blackLayer->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(whiteLayer->getRotation(), 180.0f);

    // A flip starting: the world being left hides, the other shows.
    FlipWorldData starting{0, 0.0f};
    // No step follows, so a flip posted with 0.0f must be complete when the call returns.
    postUniverse(MessageId::FlipWorld, &starting);
    EXPECT_TRUE(hidden(blackLayer, blackRock));
    EXPECT_TRUE(shown(whiteLayer, whiteRock));
    // Its end changes nothing more.
    FlipWorldData finished{1, 0.0f};
    postUniverse(MessageId::FlipWorld, &finished);
    // If the end message toggled the worlds a second time, the black layer would be back here.
    EXPECT_TRUE(hidden(blackLayer, blackRock));
}

} // namespace
} // namespace pw
