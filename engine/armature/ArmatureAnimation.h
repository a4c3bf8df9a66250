// The movement player of one armature: which movement plays, where in it we
// are, the tween into it, and the movement and frame events it reports. Time
// is counted in the movement's own frames (60 a second unless the file says
// otherwise) and advances only through the armature's update, so a paused node
// pauses its movement. docs/file-format-armature.md has the timing rules.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"

namespace pw {

class Armature;

enum class MovementEventType {
    START,         // on the first update after play()
    COMPLETE,      // a movement played once has reached its last frame
    LOOP_COMPLETE, // a looping movement has finished one pass
};

class ArmatureAnimation {
public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
    using FrameEventCallback =
        std::function<void(Bone* bone, const std::string& event, int originFrameIndex, int currentFrameIndex)>;

    ArmatureAnimation(const ArmatureAnimation&) = delete;
    ArmatureAnimation& operator=(const ArmatureAnimation&) = delete;

    // durationTo: tween-in frames, -1 for the movement's own "durationTo".
    // loop: -1 the movement's own flag, 0 once, above 0 for ever. Playing the
    // movement that plays already starts it again. An unknown name logs one
    // line, returns false and leaves the current movement playing. The new
    // pose is shown at once; time and events start with the next update.
    bool play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // By position in the file; false (logged) when out of range.
    bool playWithIndex(int index, int durationTo = -1, int loop = -1);
    // A pause holds across play(): a movement played while paused waits.
    void pause();
    void resume();
    // No movement afterwards; the bones keep the pose they have.
    void stop();

    // Multiplies every movement's own speed; below 0 counts as 0.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return _speedScale; }

    bool hasMovement(const std::string& movementName) const;
    int getMovementCount() const { return static_cast<int>(_data.movements.size()); }
    // "" when nothing was played or after stop().
    const std::string& getCurrentMovementID() const;
    // A movement runs (tweening in or playing) and is not paused.
    bool isPlaying() const;
    bool isPaused() const { return _paused; }
    bool isTweening() const { return _state == State::TweenIn; }
    // The movement played once has reached its end (and reported COMPLETE).
    bool isComplete() const { return _state == State::Complete; }
    // The whole frame the current pass is on; 0 while tweening in.
    int getCurrentFrameIndex() const;

    void setMovementEventCallFunc(MovementEventCallback callback);
    void setFrameEventCallFunc(FrameEventCallback callback);

    const AnimationData& getAnimationData() const { return _data; }

private:
    friend class Armature;
    enum class State { Idle, TweenIn, Playing, Complete };
    struct PendingEvent {
        bool isFrameEvent;
        MovementEventType type;
        int bone;
        const std::string* name; // movement or event name, owned by the data
        int originFrame;
        int currentFrame;
    };

    ArmatureAnimation(Armature& armature, const AnimationData& data, std::size_t boneCount);

    bool start(const MovementData& movement, int durationTo, int loop);
    // One update of the armature: time, pose, then the events it produced.
    void advance(float dt);
    void advancePlayhead(double frames, double epsilon);
    void collectFrameEvents(double after, double upTo, int currentFrame, double epsilon);
    void poseAtPlayhead();
    void poseInTween(float progress);
    void fireEvents(unsigned generation);

    Armature& _armature;
    const AnimationData& _data;
    const MovementData* _movement = nullptr;
    State _state = State::Idle;
    bool _loop = false;
    bool _paused = false;
    bool _startPending = false;
    bool _passStarting = false; // keys at frame 0 of this pass are still due
    bool _advancing = false;
    float _speedScale = 1.0f;
    double _tweenFrames = 0.0;
    double _tweenElapsed = 0.0;
    double _playhead = 0.0; // frames into the current pass
    // Bumped by play() and stop(), so that events of a movement replaced from
    // inside a callback are not delivered after the replacement.
    unsigned _generation = 0;
    std::vector<BonePose> _tweenFrom;
    std::vector<PendingEvent> _events;
    // Shared so that a callback that replaces itself stays alive until it returns.
    std::shared_ptr<MovementEventCallback> _movementCallback;
    std::shared_ptr<FrameEventCallback> _frameCallback;
};

} // namespace pw
