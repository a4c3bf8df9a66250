/*
 * Draws picture numbers at random by weight and builds sprites from them to suit one world. init
 * turns a data record into pairs of weight and picture number plus the total weight, and
 * getRandomMudIndex draws from those. createMudWithIndex takes such a number, finds its picture as
 * a file or as a sprite frame under one shared naming scheme, and sets the sprite's shader and
 * opacity from the world. A draw that hits nothing gives -1, which createMudWithIndex answers with
 * null.
 */
#include "world/MudRandomer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/DataManager.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "render/ShaderManager.h"
#include "world/World.h"

namespace pw {

namespace {

// lrand48 draws uniformly from [0, 2^31).
constexpr double kRandomScale = 1.0 / 2147483648.0;

} // namespace

MudRandomer* MudRandomer::create(World* world, const GameDataPtr& data)
{
    auto* randomer = new MudRandomer();
    // The result can be ignored: init returns true on each path and turns bad values into an empty
    // picture list.
    randomer->init(world, data);
    randomer->autorelease();
    return randomer;
}

MudRandomer* MudRandomer::createFromCatalogue(World* world, const std::string& mudName)
{
    const Json::Value& record = DataManager::getInstance()->getMudData(mudName);
    if (record.isNull()) {
        logWarning("mud: the catalogue has no record \"" + mudName + "\"; those edges stay bare");
        return create(world, nullptr);
    }
    return create(world, GameData::create(record));
}

bool MudRandomer::init(World* world, const GameDataPtr& data)
{
    _world = world;
    if (!data) return true;
    _startIndex = data->getInt("startIndex", 0);
    _count = data->getInt("count", 0);
    _path = data->getString("path");
    _useShader = data->getBool("useShader", true);
    _createType = data->getInt("createType", kCreateFromFile);

    // The path becomes file names: only a plain asset folder may (an empty
    // one would make "/0.png").
    if (_count != 0 && !FileUtils::isPlainRelativeName(_path)) {
        logWarning("mud: \"path\" \"" + _path + "\" is not a plain asset folder; no pictures");
        _count = 0;
    }
    if (_count < 0 || _count > kMaxCount) {
        logWarning("mud: \"count\" " + std::to_string(_count) + " is out of range; no pictures");
        _count = 0;
    }
    // The numbers of the pictures must stay ints.
    if (_count > 0 && _startIndex > 0x7fffffff - _count) {
        logWarning("mud: \"startIndex\" " + std::to_string(_startIndex) + " is out of range; no pictures");
        _count = 0;
    }

    _entries.clear();
    _entries.reserve(static_cast<std::size_t>(_count));
    // With startIndex 5 and count 3 the entries are 5, 6 and 7, each of weight 1.
    for (int i = 0; i < _count; ++i) _entries.emplace_back(1.0f, _startIndex + i);
    _totalWeight = static_cast<float>(_count);

    if (data->hasKey("probability")) {
        const std::vector<float> weights = data->getFloatArray("probability");
        // Entries past the weights keep 1.0 but are left out of the total, so
        // the draw never reaches them.
        _totalWeight = 0.0f;
        // Stops at the shorter of the two lists, so surplus weights are ignored.
        for (std::size_t k = 0; k < weights.size() && k < _entries.size(); ++k) {
            float weight = weights[k];
            // A NaN would spoil the total and make each comparison in the draw false; a negative
            // weight would make the ranges overlap.
            if (!std::isfinite(weight) || weight < 0.0f) {
                logWarning("mud: \"probability\" entry " + std::to_string(k) + " is not a weight; using 0");
                weight = 0.0f;
            }
            _entries[k].first = weight;
            _totalWeight += weight;
        }
    }
    return true;
}

// Lays the weights end to end and returns the number whose range holds r. With weights 1 and 3 the
// total is 4; a draw of 2^30 gives r = 2, which lies in [1, 4), so the second entry wins. A zero
// weight has an empty range and is never drawn; with no entries or a zero total the result is -1.
int MudRandomer::getRandomMudIndex() const
{
    const double r = static_cast<double>(lrand48()) * kRandomScale * static_cast<double>(_totalWeight);
    double sum = 0.0;
    for (const auto& [weight, index] : _entries) {
        if (r >= sum && r < sum + static_cast<double>(weight)) return index;
        sum += static_cast<double>(weight);
    }
    return -1;
}

std::string MudRandomer::getMudName(int index) const
{
    // The longest int takes 11 characters, so the text always fits.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "/%d.png", index);
    return _path + buffer;
}

Texture2D* MudRandomer::getMudTexture(int index) const
{
    return TextureCache::getInstance().addImage(getMudName(index));
}

SpriteFrame* MudRandomer::getMudSpriteFrame(int index) const
{
    return SpriteFrameCache::getInstance().getSpriteFrameByName(getMudName(index));
}

Sprite* MudRandomer::createMudWithIndex(int index) const
{
    // A draw that fell on no entry names no picture: do not look for one.
    if (index < 0) return nullptr;
    Sprite* mud = nullptr;
    if (_createType == kCreateFromFile) {
        if (_missingPictures.count(index)) return nullptr;
        Texture2D* texture = getMudTexture(index);
        if (!texture) {
            // Remembered so that later calls for this number skip the texture cache; frames are
            // looked up afresh each time.
            _missingPictures.insert(index);
            return nullptr;
        }
        mud = Sprite::createWithTexture(texture);
    } else if (_createType == kCreateFromFrame) {
        if (SpriteFrame* frame = getMudSpriteFrame(index)) mud = Sprite::createWithSpriteFrame(frame);
    }
    // Without a world the sprite keeps its default shader and opacity.
    if (!mud || !_world) return mud;
    if (_world->isWhite() && _useShader) {
        // Headless there is no program: the picture draws with the default.
        if (GLProgram* shader = ShaderManager::getInstance()->getFlipBlackWhiteShader()) mud->setGLProgram(shader);
    }
    // Read once, at creation: a sprite made while its world is not current starts fully
    // transparent.
    mud->setOpacity(_world->isCurrent() ? 255 : 0);
    return mud;
}

} // namespace pw
