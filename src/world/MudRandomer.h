// The weighted picture generator behind the terrain's edge dressing: grass on
// block tops, mud on sides and undersides, mud along the world border. A mud
// record of the catalogue names a numbered set of pictures and their weights.
#pragma once

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/GameData.h"
#include "engine/base/Ref.h"

namespace pw {

class World;
class Sprite;
class SpriteFrame;
class Texture2D;

class MudRandomer : public Ref {
public:
    // Pictures are files through the texture cache (0) or frames of the shared
    // sprite-frame cache (1); any other value makes no pictures.
    static constexpr int kCreateFromFile = 0;
    static constexpr int kCreateFromFrame = 1;
    // More pictures than this in one set is a broken record, not art.
    static constexpr int kMaxCount = 1000;

    // Autoreleased. `world` may be null: the pictures then get neither the
    // white world's shader nor the current world's opacity. A null record
    // gives a generator of no pictures.
    static MudRandomer* create(World* world, const GameDataPtr& data);
    // The catalogue's mud record of that name ("grassMud", "borderMud", ...).
    static MudRandomer* createFromCatalogue(World* world, const std::string& mudName);

    ~MudRandomer() override = default;

    int getStartIndex() const { return _startIndex; }
    int getCount() const { return _count; }
    bool getUseShader() const { return _useShader; }
    int getCreateType() const { return _createType; }
    const std::string& getPath() const { return _path; }
    float getTotalWeight() const { return _totalWeight; }
    World* getWorld() const { return _world; }

    // A picture number drawn by weight from the C library's 48-bit generator
    // (lrand48), or -1 when the draw falls on no entry.
    int getRandomMudIndex() const;
    // "<path>/<i>.png".
    std::string getMudName(int index) const;
    std::string getRandomMudName() const { return getMudName(getRandomMudIndex()); }
    Texture2D* getMudTexture(int index) const;
    Texture2D* getRandomMudTexture() const { return getMudTexture(getRandomMudIndex()); }
    SpriteFrame* getMudSpriteFrame(int index) const;
    SpriteFrame* getRandomMudSpriteFrame() const { return getMudSpriteFrame(getRandomMudIndex()); }

    // A new autoreleased picture, or null (no such picture, another create
    // type, or an index of no entry).
    Sprite* createRandomMud() const { return createMudWithIndex(getRandomMudIndex()); }
    Sprite* createMudWithIndex(int index) const;

protected:
    MudRandomer() = default;
    bool init(World* world, const GameDataPtr& data);

private:
    World* _world = nullptr;
    std::string _path;
    int _startIndex = 0;
    int _count = 0;
    int _createType = kCreateFromFile;
    bool _useShader = true;
    // (weight, picture number) in picture order.
    std::vector<std::pair<float, int>> _entries;
    float _totalWeight = 0.0f;
    // Picture files that could not be loaded: asked for once, not once per
    // block edge.
    mutable std::unordered_set<int> _missingPictures;
};

} // namespace pw
