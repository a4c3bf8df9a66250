// The raft switch swaps between its off picture (whatever the model showed on
// entering) and the record's "pressedTexture", with the raft sounds. The rafts
// themselves hear the change first, through SwitchStateChanged.
#include "components/switch/RaftSwitchComp.h"

#include "audio/AudioManager.h"
#include "engine/assets/Texture2D.h"

namespace pw {

RaftSwitchComp* RaftSwitchComp::create(const GameDataPtr& data)
{
    auto* comp = new RaftSwitchComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

Sprite* RaftSwitchComp::getModelSprite() const
{
    Unit* unit = getOwner();
    return unit ? dynamic_cast<Sprite*>(unit->getModel()) : nullptr;
}

void RaftSwitchComp::setOffSpriteFrame(SpriteFrame* frame)
{
    if (frame == _offSpriteFrame.get()) return;
    _offSpriteFrame = frame;
}

void RaftSwitchComp::onCompEnter()
{
    SwitchComp::onCompEnter();
    if (Sprite* sprite = getModelSprite()) setOffSpriteFrame(sprite->getSpriteFrame());
}

void RaftSwitchComp::showState(State state)
{
    Sprite* sprite = getModelSprite();
    if (state == State::On) {
        const GameDataPtr& data = getSwitchData();
        Texture2D* pressed = data ? data->getTexture("pressedTexture") : nullptr;
        if (sprite && pressed) {
            sprite->setTexture(pressed);
            sprite->setTextureRect(Rect{Vec2{0.0f, 0.0f}, pressed->getContentSize()});
        }
    } else if (sprite && _offSpriteFrame) {
        sprite->setSpriteFrame(_offSpriteFrame.get());
    }
}

void RaftSwitchComp::onSwitchStateChanged(State /*oldState*/, State newState)
{
    showState(newState);
    AudioManager::getInstance().playSE(newState == State::On ? "raft_on" : "raft_off", false);
}

void RaftSwitchComp::onSwitchStateRestored(State state)
{
    showState(state);
}

} // namespace pw
