// Places block tags at chosen cells for its unit (a deformer marks the cells it
// reshapes), all copies of one template, and takes them away again.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "world/BlockTag.h"

namespace pw {

class GameTerrain;
class Unit;

class BlockTagManager : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)
public:
    static BlockTagManager* create();
    ~BlockTagManager() override;

    // The tags go with the component.
    void onCompExit() override;

    BlockTag* getTemplateTag() const { return _templateTag.get(); }
    const std::vector<RefPtr<BlockTag>>& getPlacedTags() const { return _placedTags; }

    // A copy of the template on that cell, in the terrain; null without a
    // terrain or outside the map.
    BlockTag* addBlockTag(const Vec2& coord);
    // Every tag of this manager on that cell.
    void removeBlockTag(const Vec2& coord);
    void clearBlockTags();

protected:
    BlockTagManager();

private:
    GameTerrain* getTerrain() const;

    RefPtr<BlockTag> _templateTag;
    std::vector<RefPtr<BlockTag>> _placedTags;
};

} // namespace pw
