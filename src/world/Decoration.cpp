/*
 * Builds a map picture in two steps: a create call gives it its image, then initDecoration puts it
 * on the grid. The image is either a rectangle of a texture or a run of numbered frames looped by
 * a tagged action. Placement scales the content size, which the first step has set, to a number of
 * cells, and stores the cell area that coversCoord later tests. The cell size comes from the map
 * of the decoration's world, so the world should be bound before placement.
 */
#include "world/Decoration.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/Repeat.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "world/MapParser.h"
#include "world/World.h"

namespace pw {

namespace {

// A designer's typo ("frameCount" 10000) must not stall the level load.
constexpr int kMaxFrameCount = 256;
constexpr float kDefaultFrameInterval = 0.1f;

// A sheet frame wins over a loose file, so animations can be packed later
// without touching the maps. The file is asked for first so that a missing
// frame does not make the texture cache log.
SpriteFrame* findFrame(const std::string& name)
{
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) return frame;
    if (!FileUtils::getInstance().isFileExist(name)) return nullptr;
    Texture2D* texture = TextureCache::getInstance().addImage(name);
    if (!texture) return nullptr;
    // A loose file becomes a frame that spans its whole texture.
    return SpriteFrame::create(texture, Rect{Vec2::ZERO, texture->getContentSize()});
}

// A map's tile size is its terrain's block size.
Size cellSizeOf(const World* world)
{
    const MapParser* parser = world ? world->getParser() : nullptr;
    return parser ? parser->getTileSize() : Size{};
}

} // namespace

Decoration* Decoration::create(Texture2D* texture, const Rect& rect)
{
    auto* decoration = new Decoration();
    if (!decoration->initWithTextureRect(texture, rect)) {
        delete decoration;
        return nullptr;
    }
    decoration->autorelease();
    return decoration;
}

Decoration* Decoration::create(const GameDataPtr& data)
{
    auto* decoration = new Decoration();
    if (!decoration->initWithData(data)) {
        delete decoration;
        return nullptr;
    }
    decoration->autorelease();
    return decoration;
}

Decoration::Decoration()
{
    setEntityType(EntityType::Decoration);
}

Decoration::~Decoration()
{
    clearAllComps();
    clearAllHandlers();
}

bool Decoration::initWithTextureRect(Texture2D* texture, const Rect& rect)
{
    // Written as negated comparisons so that a NaN width or height is refused along with zero and
    // negative ones.
    if (!texture || !(rect.size.width > 0.0f) || !(rect.size.height > 0.0f) || !Sprite::init()) return false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Decoration::initWithData(const GameDataPtr& data)
{
    if (!data || !Sprite::init()) return false;
    std::string path = data->getString("animationPath");
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The path comes from a map: it must stay inside the assets.
    if (!FileUtils::isPlainRelativeName(path)) {
        logWarning("decoration: animationPath '" + path + "' is not a plain asset name");
        return false;
    }
    // A count of 0 or below becomes 1, and 10000 becomes 256.
    const int count = std::clamp(data->getInt("frameCount", 1), 1, kMaxFrameCount);
    float interval = data->getFloat("frameInterval", kDefaultFrameInterval);
    // Zero, negative and NaN intervals all fall back to the default.
    if (!(interval > 0.0f)) interval = kDefaultFrameInterval;

    std::vector<SpriteFrame*> frames;
    frames.reserve(static_cast<std::size_t>(count));
    // Missing frames are skipped and leave no gap in time: with a count of 4 and no 2.png, the
    // loop plays 0, 1, 3 at the same interval.
    for (int i = 0; i < count; ++i) {
        if (SpriteFrame* frame = findFrame(path + "/" + std::to_string(i) + ".png")) frames.push_back(frame);
    }
    if (frames.empty()) {
        logWarning("decoration: no frame found for animationPath '" + path + "' (" + path + "/0.png ...)");
        return false;
    }
    if (frames.size() < static_cast<std::size_t>(count)) {
        logWarning("decoration: animationPath '" + path + "' has " + std::to_string(frames.size()) + " of " +
                   std::to_string(count) + " frames");
    }
    _data = data;
    // The first frame gives the sprite its picture before any action runs, and with it the content
    // size that initDecoration scales from.
    setSpriteFrame(frames.front());
    _animation = Animation::createWithSpriteFrames(frames, interval);
    if (Animate* animate = Animate::create(_animation.get())) {
        // Held paused until the decoration joins the running scene.
        RepeatForever* loop = RepeatForever::create(animate);
        loop->setTag(kAnimationActionTag);
        runAction(loop);
    }
    return true;
}

void Decoration::initDecoration(const Vec2& coord, const Size& sizeInCells)
{
    _originCoord = coord;
    _decorationSize = sizeInCells;
    const Size& content = getContentSize();
    Size cell = cellSizeOf(getWorld());
    // Without a map the cell size is derived from the picture itself: 64x32 content over 2x1 cells
    // gives 32x32 cells, so the target equals the content and the scale stays 1.
    if (!(cell.width > 0.0f) || !(cell.height > 0.0f)) {
        if (sizeInCells.width > 0.0f && sizeInCells.height > 0.0f) {
            cell = Size{content.width / sizeInCells.width, content.height / sizeInCells.height};
        }
    }
    const Size target{sizeInCells.width * cell.width, sizeInCells.height * cell.height};
    if (content.width > 0.0f && content.height > 0.0f && target.width > 0.0f && target.height > 0.0f) {
        setScale(target.width / content.width, target.height / content.height);
    }
    const Vec2& anchor = getAnchorPoint();
    // A node's position is where its anchor point lies, so the anchor's share of the stretched
    // size is added to the cell corner. With 32x32 cells, coord (3, 2), size 2x1 and a centred
    // anchor, the position is (96 + 32, 64 + 16) = (128, 80).
    setPosition(Vec2{coord.x * cell.width + anchor.x * target.width, coord.y * cell.height + anchor.y * target.height});
}

bool Decoration::coversCoord(const Vec2& coord) const
{
    // The lower bounds are included and the upper ones are not, so neighbours don't share a cell:
    // origin x 3 with width 2 covers columns 3 and 4, not 5.
    return coord.x >= _originCoord.x && coord.x < _originCoord.x + _decorationSize.width &&
           coord.y >= _originCoord.y && coord.y < _originCoord.y + _decorationSize.height;
}

} // namespace pw
