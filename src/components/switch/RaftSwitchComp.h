// The raft switch ("raft_switch"): the rafts of its switch id run while it is
// On. It shows the record's "pressedTexture" while On and its own first
// picture while Off, with the raft sounds.
#pragma once

#include "components/switch/SwitchComp.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

namespace pw {

class RaftSwitchComp : public SwitchComp {
    PW_COMP_RTTI(SwitchComp)

public:
    static RaftSwitchComp* create(const GameDataPtr& data);

    // After the switch's own entering, the model's current frame becomes the off picture.
    void onCompEnter() override;
    void onSwitchStateChanged(State oldState, State newState) override;
    // The picture of the state, without the sound.
    void onSwitchStateRestored(State state) override;

    virtual SpriteFrame* getOffSpriteFrame() const { return _offSpriteFrame.get(); }
    // Holds one reference; the same frame again changes nothing.
    virtual void setOffSpriteFrame(SpriteFrame* frame);

protected:
    RaftSwitchComp() = default;

private:
    // The unit's model when it is a sprite.
    Sprite* getModelSprite() const;
    void showState(State state);

    RefPtr<SpriteFrame> _offSpriteFrame;
};

} // namespace pw
