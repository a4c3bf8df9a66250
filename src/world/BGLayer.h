// A world's backdrop: the level's background scene file or picture, scaled to
// the map, behind both worlds, and a plain black or white backing under
// everything. The current world's backdrop shows; a flip cross-fades them.
#pragma once

#include "engine/core/Node.h"
#include "framework/Comp.h"
#include "world/GameEntity.h"

namespace pw {

class World;
struct GameMessage;
class LayerColor;

class BGLayer : public Node, public GameEntity, public Comp<World> {
    PW_COMP_RTTI(Comp<World>)
public:
    static BGLayer* create();
    ~BGLayer() override;

    void onCompAttach(World* owner) override;
    void onCompEnter() override;
    void onCompExit() override;

    Node* getBackground() const { return _background; }
    LayerColor* getColorLayer() const { return _colorLayer; }

    // The guide pictures "1", "2", "3" in the universe's front layer, one after
    // another for 3.5 s each.
    void showGuide();
    // Moves the guide pictures out of the background into the universe's front
    // layer at the same screen place, hidden.
    void hideGuide();

protected:
    BGLayer() = default;

private:
    void onMapLoadStatusChanged(GameMessage* message);
    void onFlipWorld(GameMessage* message);
    void onPauseChanged(GameMessage* message);
    void loadBackground();
    void showBackdrop(bool shown, float duration);

    LayerColor* _colorLayer = nullptr;
    Node* _background = nullptr;
};

} // namespace pw
