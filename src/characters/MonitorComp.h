// Where a character stands: in the air, on terrain, or at rest on something
// else (a box, a raft, another unit). The character's states read it to land,
// fall off ledges and refuse jumps in mid-air; optionally it also tells a
// walking character that the ground ends or a wall rises ahead.
#pragma once

#include "engine/base/Vec2.h"
#include "framework/Comp.h"
#include "framework/FSMContainer.h"

namespace pw {

class Character;
class GameEntity;
struct GameMessage;

enum class MonitorState : int {
    Sky = 0,
    Ground = 1,
    Object = 2,
};

// EnvironmentChanged, posted on the character: source 0 the ground ends ahead,
// 1 something blocks the way.
struct MessageDataEnvironmentChanged {
    int direction = 8;
    int source = 0;
};

class MonitorComp : public Comp<Character>, public FSMContainer<MonitorState> {
    PW_COMP_RTTI(Comp<Character>)

public:
    // Starts in Ground.
    static MonitorComp* create();
    bool init();

    // Listens to the character's own state changes (one extra update each).
    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    virtual bool getEnableEnvironmentDetect() const { return _enableEnvironmentDetect; }
    virtual void onGroundEnter() {}
    virtual void onGroundUpdate(float dt);
    virtual void onGroundExit() {}
    virtual void onSkyEnter() {}
    virtual void onSkyUpdate(float dt);
    virtual void onSkyExit() {}
    virtual void onObjectEnter() {}
    virtual void onObjectUpdate(float dt);
    virtual void onObjectExit() {}

    // Switching on turns on the body's collision messages and listens to them.
    void setEnableEnvironmentDetect(bool enable);

    MonitorState getState() const;
    // Seconds since the monitor's last change of state.
    float getMonitorTime() const { return _monitorTime; }

    // The body's velocity in points per second; (0, 0) without a body.
    Vec2 getVelocity() const;
    // At rest along the character's own gravity.
    bool isVerticalStop() const;
    // The bottom middle or either bottom corner is on terrain.
    bool isStandOnGround() const;
    // While walking on the ground: posts EnvironmentChanged (direction, 0) when
    // the front foot is over no ground.
    void detectEnvironment();
    void onRigidbodyCollide(GameEntity* other, bool begin);

private:
    void addMonitorState(MonitorState state);
    void changeState(MonitorState state, bool nextUpdate);
    void postEnvironmentChanged(int source);
    void onCollideMessage(GameMessage* message);

    float _monitorTime = 0.0f;
    bool _enableEnvironmentDetect = false;
    bool _subscribedCollide = false;
};

} // namespace pw
