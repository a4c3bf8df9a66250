/*
 * Builds the whole demo screen once, in init(), as a 1280 x 720 picture in which each exhibit
 * places its nodes around the centre that cell() gives and then adds its caption. Exhibits that
 * depend on a texture, particle, armature, layout or map file return early when it fails to load,
 * which leaves their cell empty but lets the scene succeed. The exhibits are independent except
 * for one pair: addLayersAndPolygon() stores its group in _snapshotSource, and addRenderTarget()
 * later draws that group into a texture. After init() the movement comes from running actions, the
 * particle system and the armature's animation, while a single scheduled callback takes the
 * snapshot.
 */
#include "DemoScene.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/assets/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Layer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/PolygonNode.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/tmx/TMXLayer.h"
#include "engine/tmx/TMXTiledMap.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutReader.h"

namespace pw::demo {
namespace {
constexpr const char* kFont = "fonts/DejaVuSans.ttf";
constexpr const char* kTiles = "demo/tiles.png";
constexpr float kCellW = 320.0f;
constexpr float kCellH = 240.0f;
} // namespace

DemoScene* DemoScene::create()
{
    auto* scene = new DemoScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    // Gives up this function's own reference, so the caller must pass the scene to an owner such
    // as the director.
    scene->autorelease();
    return scene;
}

Vec2 DemoScene::cell(int column, int row)
{
    // Y grows upwards while rows count downwards, hence the subtraction from 720. Cell (0, 0) is
    // centred at (160, 600) and cell (3, 2) at (1120, 120).
    return {kCellW * (static_cast<float>(column) + 0.5f), 720.0f - kCellH * (static_cast<float>(row) + 0.5f)};
}

void DemoScene::caption(int column, int row, const std::string& text)
{
    Label* label = Label::createWithTTF(text, kFont, 16.0f);
    // Centres the text 16 units above the lower cell edge: in row 0 that is y = 600 - 120 + 16 =
    // 496, with the edge at 480. Order 10 keeps it above the exhibits.
    label->setPosition(cell(column, row) + Vec2{0, -kCellH * 0.5f + 16.0f});
    label->setColor(Color3B{200, 200, 210});
    addChild(label, 10);
}

bool DemoScene::init()
{
    if (!Scene::init()) return false;
    // The orders stack the screen from back to front: background -100, borders -50, exhibits at
    // the default, captions 10.
    addChild(LayerColor::create(Color4B{36, 38, 48, 255}), -100);
    // Faint cell borders.
    for (int c = 1; c < 4; ++c) {
        // Only inner borders are drawn, here at x = 320, 640 and 960.
        LayerColor* line = LayerColor::create(Color4B{60, 62, 76, 255}, 1, 720);
        line->setPosition(kCellW * static_cast<float>(c), 0);
        addChild(line, -50);
    }
    for (int r = 1; r < 3; ++r) {
        LayerColor* line = LayerColor::create(Color4B{60, 62, 76, 255}, 1280, 1);
        line->setPosition(0, kCellH * static_cast<float>(r));
        addChild(line, -50);
    }
    addSprites();
    addLayersAndPolygon();
    addText();
    addShader();
    addClip(false);
    addClip(true);
    // Must come after addLayersAndPolygon(), because it reads _snapshotSource, which is null until
    // then.
    addRenderTarget();
    addParticles();
    addFrameAnimation();
    addArmature();
    addLayout();
    addMap();
    return true;
}

void DemoScene::addSprites()
{
    Texture2D* tiles = TextureCache::getInstance().addImage(kTiles);
    if (!tiles) return;
    Sprite* grass = Sprite::createWithTexture(tiles, Rect{64, 0, 32, 32});
    grass->setScale(3.0f);
    grass->setPosition(cell(0, 0) + Vec2{-70, 10});
    addChild(grass);
    Sprite* flipped = Sprite::createWithTexture(tiles, Rect{64, 0, 32, 32});
    flipped->setScale(3.0f);
    flipped->setFlippedY(true);
    flipped->setColor(Color3B{255, 120, 120});
    flipped->setPosition(cell(0, 0) + Vec2{70, 10});
    // The second fade returns to full opacity, so the two-second loop repeats without a jump.
    flipped->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1.0f, 90), FadeTo::create(1.0f, 255))));
    addChild(flipped);
    caption(0, 0, "sprite | flipped, tinted, fading");
}

void DemoScene::addLayersAndPolygon()
{
    // The group's origin is the cell centre, so the children use small offsets around it, and the
    // snapshot can later draw them all through this one node.
    Node* group = Node::create();
    group->setPosition(cell(1, 0));
    LayerColor* a = LayerColor::create(Color4B{230, 80, 60, 255}, 120, 90);
    a->setPosition(-110, -30);
    // Partly transparent and added after the first layer, so blending shows where the two overlap,
    // from (-60, -30) to (10, 30).
    LayerColor* b = LayerColor::create(Color4B{60, 140, 230, 160}, 120, 90);
    b->setPosition(-60, -60);
    PolygonNode* triangle = PolygonNode::create();
    triangle->drawTriangle({20, -60}, {110, -60}, {65, 50}, Color4B{250, 210, 70, 255});
    triangle->drawPolygon({{20, 60}, {60, 60}, {75, 80}, {40, 95}, {5, 80}}, Color4B{120, 220, 140, 255});
    group->addChild(a);
    group->addChild(b);
    group->addChild(triangle);
    addChild(group);
    // A plain pointer without a reference of its own; the group stays alive as a child of the
    // scene.
    _snapshotSource = group;
    caption(1, 0, "colour layers and polygons");
}

void DemoScene::addText()
{
    Label* text = Label::createWithTTF("Two worlds, black and white, on one grid: what is solid in one is open in the other.",
                                       kFont, 20.0f, 280.0f, TextHAlignment::CENTER);
    text->setPosition(cell(2, 0) + Vec2{0, 12});
    addChild(text);
    caption(2, 0, "text, wrapped and centred");
}

void DemoScene::addShader()
{
    Texture2D* tiles = TextureCache::getInstance().addImage(kTiles);
    if (!tiles) return;
    Sprite* colour = Sprite::createWithTexture(tiles, Rect{0, 0, 128, 32});
    colour->setScale(1.1f);
    colour->setPosition(cell(3, 0) + Vec2{0, 45});
    addChild(colour);
    // Uses the same texture area and scale as the sprite above, so any visible difference comes
    // from the shader program.
    Sprite* gray = Sprite::createWithTexture(tiles, Rect{0, 0, 128, 32});
    gray->setScale(1.1f);
    gray->setPosition(cell(3, 0) + Vec2{0, -20});
    gray->setGLProgram(GLProgramCache::getInstance().getProgram(GLProgramCache::kGray));
    addChild(gray);
    caption(3, 0, "shader: \"Gray\" below the original");
}

void DemoScene::addClip(bool inverted)
{
    int column = inverted ? 1 : 0;
    Node* stencil = nullptr;
    if (inverted) {
        PolygonNode* hole = PolygonNode::create();
        std::vector<Vec2> octagon;
        for (int i = 0; i < 8; ++i) {
            // Eight corners at 45 degree steps on a circle of radius 60; i = 1 gives about (42.4,
            // 42.4). They surround the origin, so the hole turns on the spot.
            float a = 3.14159265f * 2.0f * static_cast<float>(i) / 8.0f;
            octagon.push_back({60.0f * std::cos(a), 60.0f * std::sin(a)});
        }
        hole->drawPolygon(octagon, Color4B::WHITE);
        hole->runAction(RepeatForever::create(RotateBy::create(4.0f, 360.0f)));
        stencil = hole;
    } else {
        PolygonNode* wedge = PolygonNode::create();
        // The two triangles touch at the origin, which is also the point they rotate about, giving
        // an hourglass shape.
        wedge->drawTriangle({0, 0}, {-60, 90}, {60, 90}, Color4B::WHITE);
        wedge->drawTriangle({0, 0}, {-60, -90}, {60, -90}, Color4B::WHITE);
        wedge->runAction(RepeatForever::create(RotateBy::create(3.0f, 360.0f)));
        stencil = wedge;
    }
    ClippingNode* clip = ClippingNode::create(stencil);
    // Normally the stripes show where the stencil draws; inverted, they show everywhere else, so
    // the octagon becomes a hole.
    clip->setInverted(inverted);
    clip->setPosition(cell(column, 1) + Vec2{0, 10});
    for (int i = 0; i < 6; ++i) {
        LayerColor* stripe = LayerColor::create(i % 2 ? Color4B{240, 240, 235, 255} : Color4B{20, 20, 24, 255}, 240, 30);
        // Six stripes of height 30 fill y from -90 to 90, centred on the clip node: the last
        // starts at -90 + 150 = 60.
        stripe->setPosition(-120, -90 + 30.0f * static_cast<float>(i));
        clip->addChild(stripe);
    }
    addChild(clip);
    caption(column, 1, inverted ? "inverted clip (a turning hole)" : "clip by a turning stencil");
}

void DemoScene::addRenderTarget()
{
    RenderTexture* target = RenderTexture::create(240, 180);
    if (!target) return;
    // Drawn once the renderer runs: a snapshot of the layers exhibit, moved into the texture.
    Node* source = _snapshotSource;
    Vec2 where = cell(2, 1) + Vec2{0, 10};
    // The target has no parent until the callback runs, so this reference keeps it alive in
    // between. It is released only after addChild() has made the scene its owner.
    target->retain();
    scheduleOnce([this, target, source, where](float) {
        // Centres the view on the group. With the group at (480, 600) the area starts at (360,
        // 510), and its 240 x 180 size equals the texture's, so the drawing is not scaled.
        target->setVirtualViewport(Rect{source->getPositionX() - 120, source->getPositionY() - 90, 240, 180});
        target->beginWithClear(Color4F{0.1f, 0.1f, 0.14f, 1.0f});
        target->render(source);
        target->end();
        if (Sprite* sprite = target->getSprite()) {
            sprite->setPosition(where);
            sprite->setRotation(-8.0f);
            addChild(sprite);
        }
        addChild(target);
        target->release();
    }, 0.0f, "snapshot");
    caption(2, 1, "render target: a snapshot, turned");
}

void DemoScene::addParticles()
{
    ParticleSystem* sparks = ParticleSystem::create("particles/demo_sparkle.plist");
    if (!sparks) return;
    sparks->setPosition(cell(3, 1));
    addChild(sparks);
    caption(3, 1, "particles");
}

void DemoScene::addFrameAnimation()
{
    Texture2D* tiles = TextureCache::getInstance().addImage(kTiles);
    if (!tiles) return;
    std::vector<SpriteFrame*> frames;
    // Frames start at x = 0, 32, 64 and 96; at 0.25 seconds each, one cycle lasts a second.
    for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::create(tiles, Rect{32.0f * static_cast<float>(i), 0, 32, 32}));
    Animation* cycle = Animation::createWithSpriteFrames(frames, 0.25f);
    Sprite* sprite = Sprite::createWithSpriteFrame(frames[0]);
    sprite->setScale(3.0f);
    sprite->setPosition(cell(0, 2) + Vec2{0, 10});
    // Without an Animate the sprite is still added and simply stays on the first frame.
    if (Animate* animate = Animate::create(cycle)) sprite->runAction(RepeatForever::create(animate));
    addChild(sprite);
    caption(0, 2, "frame animation");
}

void DemoScene::addArmature()
{
    // The file has to be loaded first, since create() below looks the armature up by name.
    if (!ArmatureDataManager::getInstance().addArmatureFileInfo("animation/demo_walker.ExportJson")) return;
    Armature* walker = Armature::create("demo_walker");
    if (!walker) return;
    walker->setPosition(cell(1, 2) + Vec2{0, -60});
    walker->getAnimation()->play("walk");
    addChild(walker);
    caption(1, 2, "skeletal animation");
}

void DemoScene::addLayout()
{
    Node* layout = LayoutReader::createNode("ui/demo.csb");
    if (!layout) return;
    layout->setScale(0.22f);
    // With the middle anchor, both the scaling and the position refer to the layout's centre.
    layout->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    layout->setPosition(cell(2, 2) + Vec2{0, 12});
    addChild(layout);
    caption(2, 2, "UI layout (scaled down)");
}

void DemoScene::addMap()
{
    TMXTiledMap* map = TMXTiledMap::create("demo/demo.tmx");
    if (!map) return;
    // The map itself is never added to the scene. Its tile sprites go under this plain node, so
    // one scale and position applies to all of them.
    Node* tiles = Node::create();
    for (const RefPtr<TMXLayer>& layer : map->getLayers()) {
        Size size = layer->getLayerSize();
        for (int row = 0; row < static_cast<int>(size.height); ++row) {
            for (int column = 0; column < static_cast<int>(size.width); ++column) {
                // A grid cell without a tile gives null and is skipped.
                if (Sprite* tile = layer->getTileAt(column, row)) tiles->addChild(tile);
            }
        }
    }
    Size content = map->getContentSize();
    float scale = 300.0f / content.width;
    tiles->setScale(scale);
    // The node's origin is the map's lower left corner, so half the scaled size is subtracted to
    // centre it, and the 12 moves it up. A 600 x 400 map gets scale 0.5 and position (1120 - 150,
    // 120 - 88) = (970, 32).
    tiles->setPosition(cell(3, 2) - Vec2{content.width * scale * 0.5f, content.height * scale * 0.5f - 12});
    addChild(tiles);
    caption(3, 2, "TMX map, drawn tile by tile");
}

} // namespace pw::demo
