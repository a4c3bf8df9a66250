#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

namespace pw {
namespace {

// A step that jumps over more passes than this (a frozen game handing over one
// enormous dt) reports this many loop completions and moves on.
constexpr int kMaxPassesPerUpdate = 64;

const std::string kNoMovement;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The bone's pose at frame t of the movement: the last key at or before t,
// eased towards the next one. Keys are offsets from the setup pose.
BonePose sampleBone(const BoneData& bone, const MovementData& movement, std::size_t boneIndex, double t,
                    double epsilon)
{
    BonePose pose{bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY, 255.0f, bone.displayIndex};
    const int track = movement.trackOfBone[boneIndex];
    if (track < 0) return pose;
    const std::vector<KeyFrameData>& keys = movement.bones[static_cast<std::size_t>(track)].frames;
    auto next = std::upper_bound(keys.begin(), keys.end(), t + epsilon,
                                 [](double time, const KeyFrameData& key) { return time < key.frame; });
    const KeyFrameData& key = next == keys.begin() ? keys.front() : *(next - 1);
    float x = key.x, y = key.y, rotation = key.rotation, scaleX = key.scaleX, scaleY = key.scaleY;
    float opacity = key.opacity;
    if (next != keys.begin() && next != keys.end() && key.easing != TweenEasing::None) {
        const double span = static_cast<double>(next->frame - key.frame);
        const float progress = static_cast<float>(std::clamp((t - key.frame) / span, 0.0, 1.0));
        const float e = applyTweenEasing(key.easing, progress);
        x = lerp(key.x, next->x, e);
        y = lerp(key.y, next->y, e);
        rotation = lerp(key.rotation, next->rotation, e);
        scaleX = lerp(key.scaleX, next->scaleX, e);
        scaleY = lerp(key.scaleY, next->scaleY, e);
        opacity = lerp(key.opacity, next->opacity, e);
    }
    pose.x += x;
    pose.y += y;
    pose.rotation += rotation;
    pose.scaleX *= scaleX;
    pose.scaleY *= scaleY;
    pose.opacity = opacity;
    pose.displayIndex = key.displayIndex;
    return pose;
}

} // namespace

ArmatureAnimation::ArmatureAnimation(Armature& armature, const AnimationData& data, std::size_t boneCount)
    : _armature(armature), _data(data)
{
    _tweenFrom.resize(boneCount);
    // Enough for every ordinary update; only a movement with many events on one
    // frame grows it.
    _events.reserve(16);
}

bool ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop)
{
    const MovementData* movement = _data.getMovement(movementName);
    if (!movement) {
        logWarning("armature '" + _data.name + "' has no movement '" + movementName + "'");
        return false;
    }
    return start(*movement, durationTo, loop);
}

bool ArmatureAnimation::playWithIndex(int index, int durationTo, int loop)
{
    if (index < 0 || index >= getMovementCount()) {
        logWarning("armature '" + _data.name + "' has no movement number " + std::to_string(index));
        return false;
    }
    return start(_data.movements[static_cast<std::size_t>(index)], durationTo, loop);
}

bool ArmatureAnimation::start(const MovementData& movement, int durationTo, int loop)
{
    ++_generation;
    _movement = &movement;
    _loop = loop < 0 ? movement.loop : loop > 0;
    _startPending = true;
    _passStarting = true;
    _playhead = 0.0;
    _tweenElapsed = 0.0;
    const int tween = durationTo < 0 ? movement.durationTo : std::min(durationTo, ArmatureFileReader::kMaxFrames);
    _tweenFrames = static_cast<double>(tween);
    if (tween > 0) {
        const std::vector<Bone*>& bones = _armature.getBones();
        for (std::size_t i = 0; i < bones.size(); ++i) _tweenFrom[i] = bones[i]->_pose;
        _state = State::TweenIn;
        poseInTween(0.0f);
    } else {
        _state = State::Playing;
        poseAtPlayhead();
    }
    _armature.applyPose();
    return true;
}

void ArmatureAnimation::pause()
{
    _paused = true;
}

void ArmatureAnimation::resume()
{
    _paused = false;
}

void ArmatureAnimation::stop()
{
    ++_generation;
    _movement = nullptr;
    _state = State::Idle;
    _startPending = false;
}

void ArmatureAnimation::setSpeedScale(float scale)
{
    _speedScale = scale > 0.0f ? scale : 0.0f;
}

bool ArmatureAnimation::hasMovement(const std::string& movementName) const
{
    return _data.getMovementIndex(movementName) >= 0;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const
{
    return _movement ? _movement->name : kNoMovement;
}

bool ArmatureAnimation::isPlaying() const
{
    return !_paused && (_state == State::TweenIn || _state == State::Playing);
}

int ArmatureAnimation::getCurrentFrameIndex() const
{
    if (!_movement || _state == State::TweenIn || _state == State::Idle) return 0;
    const double epsilon = Scheduler::kTimeEpsilon * _movement->frameRate;
    return std::min(static_cast<int>(std::floor(_playhead + epsilon)), _movement->duration);
}

void ArmatureAnimation::setMovementEventCallFunc(MovementEventCallback callback)
{
    _movementCallback = callback ? std::make_shared<MovementEventCallback>(std::move(callback)) : nullptr;
}

void ArmatureAnimation::setFrameEventCallFunc(FrameEventCallback callback)
{
    _frameCallback = callback ? std::make_shared<FrameEventCallback>(std::move(callback)) : nullptr;
}

void ArmatureAnimation::advance(float dt)
{
    // An update asked for from inside one of our callbacks is ignored: the
    // events of this update are still being delivered.
    if (_advancing || !_movement || _paused) return;
    if (_state != State::TweenIn && _state != State::Playing) return;
    _advancing = true;
    _events.clear();
    const unsigned generation = _generation;
    if (_startPending) {
        _startPending = false;
        _events.push_back({false, MovementEventType::START, -1, &_movement->name, 0, 0});
    }

    const double rate = static_cast<double>(_movement->frameRate) * _movement->speedScale * _speedScale;
    double frames = static_cast<double>(dt) * rate;
    if (!(frames > 0.0)) frames = 0.0;
    // The engine's time tolerance, in this movement's frames.
    const double epsilon = Scheduler::kTimeEpsilon * _movement->frameRate;

    bool tweening = false;
    if (_state == State::TweenIn) {
        _tweenElapsed += frames;
        if (_tweenElapsed < _tweenFrames - epsilon) {
            tweening = true;
            poseInTween(static_cast<float>(_tweenElapsed / _tweenFrames));
        } else {
            // The time left over after the tween goes into the movement.
            frames = std::max(0.0, _tweenElapsed - _tweenFrames);
            _state = State::Playing;
            _playhead = 0.0;
            _passStarting = true;
        }
    }
    if (!tweening) {
        advancePlayhead(frames, epsilon);
        poseAtPlayhead();
    }
    _armature.applyPose();
    fireEvents(generation);
    _events.clear();
    _advancing = false;
}

void ArmatureAnimation::advancePlayhead(double frames, double epsilon)
{
    const double duration = static_cast<double>(_movement->duration);
    // Keys at frame 0 are due on the first step of a pass, so "after" starts
    // below them.
    double after = _passStarting ? -1.0 : _playhead;
    _passStarting = false;
    double playhead = _playhead + frames;
    if (!_loop) {
        if (playhead >= duration - epsilon) {
            collectFrameEvents(after, duration, _movement->duration, epsilon);
            _playhead = duration;
            _state = State::Complete;
            _events.push_back({false, MovementEventType::COMPLETE, -1, &_movement->name, 0, 0});
            return;
        }
    } else {
        int passes = 0;
        while (playhead >= duration - epsilon) {
            collectFrameEvents(after, duration, _movement->duration, epsilon);
            _events.push_back({false, MovementEventType::LOOP_COMPLETE, -1, &_movement->name, 0, 0});
            playhead = std::max(0.0, playhead - duration);
            after = -1.0;
            if (++passes >= kMaxPassesPerUpdate) {
                playhead = std::fmod(playhead, duration);
                break;
            }
        }
    }
    _playhead = playhead;
    const int current = std::min(static_cast<int>(std::floor(playhead + epsilon)), _movement->duration);
    collectFrameEvents(after, playhead, current, epsilon);
}

// Frame events of keys in (after, upTo], in frame order (bone order within a
// frame), found by binary search so a step costs little on long movements.
void ArmatureAnimation::collectFrameEvents(double after, double upTo, int currentFrame, double epsilon)
{
    if (!_frameCallback) return;
    const std::size_t first = _events.size();
    for (const MovementBoneData& track : _movement->bones) {
        auto it = std::upper_bound(track.frames.begin(), track.frames.end(), after + epsilon,
                                   [](double time, const KeyFrameData& key) { return time < key.frame; });
        for (; it != track.frames.end() && it->frame <= upTo + epsilon; ++it) {
            if (it->event.empty()) continue;
            _events.push_back({true, MovementEventType::START, track.bone, &it->event, it->frame, currentFrame});
        }
    }
    // Insertion sort by frame: stable, in place, and these runs are tiny.
    for (std::size_t i = first + 1; i < _events.size(); ++i) {
        PendingEvent e = _events[i];
        std::size_t j = i;
        while (j > first && _events[j - 1].originFrame > e.originFrame) {
            _events[j] = _events[j - 1];
            --j;
        }
        _events[j] = e;
    }
}

void ArmatureAnimation::poseAtPlayhead()
{
    const double epsilon = Scheduler::kTimeEpsilon * _movement->frameRate;
    const std::vector<Bone*>& bones = _armature.getBones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        bones[i]->_pose = sampleBone(bones[i]->getBoneData(), *_movement, i, _playhead, epsilon);
    }
}

// From the pose the bones had at play() to the movement's first frame. The
// new movement's pictures show from the start of the tween; rotations take the
// short way round.
void ArmatureAnimation::poseInTween(float progress)
{
    const std::vector<Bone*>& bones = _armature.getBones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BonePose to = sampleBone(bones[i]->getBoneData(), *_movement, i, 0.0, 0.0);
        const BonePose& from = _tweenFrom[i];
        const float turn = std::remainder(to.rotation - from.rotation, 360.0f);
        BonePose& pose = bones[i]->_pose;
        pose.x = lerp(from.x, to.x, progress);
        pose.y = lerp(from.y, to.y, progress);
        pose.rotation = from.rotation + turn * progress;
        pose.scaleX = lerp(from.scaleX, to.scaleX, progress);
        pose.scaleY = lerp(from.scaleY, to.scaleY, progress);
        pose.opacity = lerp(from.opacity, to.opacity, progress);
        pose.displayIndex = to.displayIndex;
    }
}

void ArmatureAnimation::fireEvents(unsigned generation)
{
    const std::vector<Bone*>& bones = _armature.getBones();
    for (std::size_t i = 0; i < _events.size(); ++i) {
        // play() or stop() from a callback: the old movement says nothing more.
        if (_generation != generation) break;
        const PendingEvent e = _events[i];
        if (e.isFrameEvent) {
            std::shared_ptr<FrameEventCallback> callback = _frameCallback;
            if (callback) (*callback)(bones[static_cast<std::size_t>(e.bone)], *e.name, e.originFrame, e.currentFrame);
        } else {
            std::shared_ptr<MovementEventCallback> callback = _movementCallback;
            if (callback) (*callback)(&_armature, e.type, *e.name);
        }
    }
}

} // namespace pw
