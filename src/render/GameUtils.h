// Sprite builders for pictures named in game-data records: one name, the first
// or last of a list, or a random one of a list. Pictures are files first, then
// frames of the shared sprite-frame cache.
#pragma once

#include <cstdint>
#include <string>

#include "data/GameData.h"

namespace pw {

class Sprite;

class GameUtils {
public:
    GameUtils() = delete;

    // Autoreleased; null (logged) when the name is neither a file nor a frame.
    static Sprite* createSpriteWithTextureName(const std::string& name);

    // In the three below the flip shader is put on the sprite only when both
    // `useFirst` and `withShader` are true.
    // The string under `key`.
    static Sprite* createSpriteFromDataTexture(const GameDataPtr& data, const std::string& key, bool useFirst,
                                               bool withShader);
    // The first entry of the string array under `key` when `useFirst`, else the
    // last; null for an empty or missing array.
    static Sprite* createSpriteFromDataTextures(const GameDataPtr& data, const std::string& key, bool useFirst,
                                                bool withShader);
    // An entry of the array chosen uniformly at random; null when it is empty.
    static Sprite* createSpriteWithRandomTexture(const GameDataPtr& data, const std::string& key, bool useFirst,
                                                 bool withShader);

    // The random pictures come from one seeded generator, so a replayed level
    // picks the same ones.
    static void setRandomSeed(std::uint32_t seed);
    // Uniform in [0, 1).
    static double nextRandom();
};

} // namespace pw
