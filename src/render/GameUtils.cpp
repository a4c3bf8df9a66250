// Record-driven sprite builders and the generator behind the random pictures.
#include "render/GameUtils.h"

#include <cmath>
#include <random>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "render/ShaderManager.h"

namespace pw {
namespace {

// mt19937's sequence is fixed by the standard, so every platform picks alike.
std::mt19937& generator()
{
    // Starts from a fixed seed, so until setRandomSeed is called each run of the program draws the
    // same sequence.
    static std::mt19937 engine(20240611u);
    return engine;
}

Sprite* finish(Sprite* sprite, bool useFirst, bool withShader)
{
    // A null sprite passes through untouched, so the builders can hand over a failed lookup
    // without checking it first.
    if (sprite && useFirst && withShader) sprite->setGLProgram(ShaderManager::getInstance()->getFlipBlackWhiteShader());
    return sprite;
}

// The record's list of picture names; empty (logged) when it has none.
std::vector<std::string> pictureList(const GameDataPtr& data, const std::string& key)
{
    // A null record gives an empty list without a warning; the warning is kept for a record that
    // exists but lacks the list.
    if (!data) return {};
    std::vector<std::string> names = data->getStringArray(key);
    if (names.empty()) logWarning("record has no picture list \"" + key + "\"");
    return names;
}

} // namespace

Sprite* GameUtils::createSpriteWithTextureName(const std::string& name)
{
    if (name.empty()) return nullptr;
    if (FileUtils::getInstance().isFileExist(name)) {
        // A file that exists but yields no sprite falls through to the frame cache under the same
        // name.
        if (Sprite* sprite = Sprite::create(name)) return sprite;
    }
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
        return Sprite::createWithSpriteFrame(frame);
    }
    logWarning("no picture file or sprite frame named '" + name + "'");
    return nullptr;
}

Sprite* GameUtils::createSpriteFromDataTexture(const GameDataPtr& data, const std::string& key, bool useFirst,
                                               bool withShader)
{
    if (!data) return nullptr;
    return finish(createSpriteWithTextureName(data->getString(key, "")), useFirst, withShader);
}

Sprite* GameUtils::createSpriteFromDataTextures(const GameDataPtr& data, const std::string& key, bool useFirst,
                                                bool withShader)
{
    const std::vector<std::string> names = pictureList(data, key);
    if (names.empty()) return nullptr;
    // The emptiness check above must stay ahead of this, as front and back of an empty vector are
    // undefined. With one entry both give the same name.
    const std::string& name = useFirst ? names.front() : names.back();
    return finish(createSpriteWithTextureName(name), useFirst, withShader);
}

Sprite* GameUtils::createSpriteWithRandomTexture(const GameDataPtr& data, const std::string& key, bool useFirst,
                                                 bool withShader)
{
    const std::vector<std::string> names = pictureList(data, key);
    // Returns before a number is drawn, so a record without pictures doesn't shift the picks that
    // follow it.
    if (names.empty()) return nullptr;
    // Scales the draw to an index: with 4 names a draw of 0.6 gives 2.4, floored to 2, the third
    // name.
    auto index = static_cast<std::size_t>(std::floor(nextRandom() * static_cast<double>(names.size())));
    // Keeps the index inside the list should the product ever round up to the size itself.
    if (index >= names.size()) index = names.size() - 1;
    return finish(createSpriteWithTextureName(names[index]), useFirst, withShader);
}

void GameUtils::setRandomSeed(std::uint32_t seed)
{
    // Restarts the sequence. The same picks come back only if the same draws then follow in the
    // same order.
    generator().seed(seed);
}

// Each call advances the generator shared with createSpriteWithRandomTexture, so an added call
// anywhere changes the later picks.
double GameUtils::nextRandom()
{
    // 32 random bits over 2^32: never 1.
    return static_cast<double>(generator()()) / 4294967296.0;
}

} // namespace pw
