// One of a world's three layers of map decorations (back, middle, front): it
// owns the decorations, sits in the universe's root above the units and the
// terrain, and fades with its world when the worlds flip.
#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "engine/core/Node.h"
#include "framework/Comp.h"
#include "world/Decoration.h"
#include "world/EntityContainer.h"
#include "world/GameEntity.h"

namespace pw {

class World;

class DecorationLayer : public Node, public GameEntity, public Comp<World>, public EntityContainer<Decoration> {
    PW_COMP_RTTI(Comp<World>)
public:
    // Which of the world's three slots the layer fills when it joins a world.
    enum class Kind { Back, Middle, Front };

    // Tag of the fades runFlipAction starts, so that a new flip replaces them
    // without touching a decoration's own frame animation.
    static constexpr int kFlipActionTag = 0x0F11;

    static DecorationLayer* create(Kind kind);
    ~DecorationLayer() override;

    Kind getKind() const { return _kind; }

    void onCompAttach(World* owner) override;
    void onCompEnter() override;
    void onCompExit() override;

    // The layer owns the decoration from here on and shows it as its child; a
    // decoration without a world is bound to the layer's.
    void addDecoration(Decoration* decoration);
    void removeDecoration(Decoration* decoration);
    // The decoration covering the grid cell (y counted from the bottom row);
    // where pictures overlap, the one added last, which is drawn on top. Null
    // when none.
    Decoration* getDecoration(const Vec2& coord) const;
    // The same for a point in the layer's own space (map points).
    Decoration* getDecorationByPos(const Vec2& point) const;
    std::vector<Decoration*> getAllDecorations() const { return getAllEntities(); }

    // Shows or hides the layer with its world. Below 1 ms everything switches
    // at once; otherwise decorations fade in over the last quarter of the flip
    // (or out over its first quarter) and the layer over its second half (or
    // out over its first half).
    void runFlipAction(bool show, float duration);

protected:
    explicit DecorationLayer(Kind kind);

private:
    void onFlipWorld(GameMessage* message);
    void onMapLoadStatusChanged(GameMessage* message);

    Kind _kind;
};

} // namespace pw
