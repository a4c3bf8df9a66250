// A schedule block: it blinks in and out on a fixed timetable counted in
// frames (an initial delay, then shown and gone phases in turn). While it is
// gone its body is a sensor and the hero falls through; it never grows back
// over a body standing inside it.
#pragma once

#include "data/GameData.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class ScheduleShowComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    enum State { Shown = 0, Showing = 1, Dismissed = 2, Dismissing = 3 };
    static constexpr int kFramesPerSecond = 60;
    static constexpr float kActionSeconds = 0.2f;

    // "isSchedule" (false), "isShow" (true), "delayInterval", "showInterval",
    // "dismissInterval" (seconds, 3 each, counted as frames at 60 a second),
    // "actionDuration" (0.2, kept; the grow and shrink take kActionSeconds).
    static ScheduleShowComp* create(const GameDataPtr& data);
    bool init(const GameDataPtr& data);

    // Remembers the model's scale.
    void onCompEnter() override;
    // One frame of the timetable.
    void onCompUpdate(float dt) override;
    // Stops a grow or shrink still running: its end reaches back here.
    void onCompExit() override;

    // Grow back (shown phase, only from Dismissed or Dismissing) unless the
    // block's detector holds a body; shrink away (gone phase, only from
    // Shown or Showing).
    void show();
    void dismiss();

    int getState() const { return _state; }
    bool getIsSchedule() const { return _isSchedule; }
    bool getIsShow() const { return _isShow; }
    int getScheduleTimer() const { return _scheduleTimer; }
    int getDelayInterval() const { return _delayInterval; }
    int getShowInterval() const { return _showInterval; }
    int getDismissInterval() const { return _dismissInterval; }
    float getActionDuration() const { return _actionDuration; }
    float getOriginalScaleX() const { return _originalScaleX; }
    float getOriginalScaleY() const { return _originalScaleY; }

protected:
    ScheduleShowComp() = default;

private:
    void setSolid(bool solid);

    bool _isSchedule = false;
    bool _isShow = true;
    int _state = Shown;
    int _delayInterval = 3 * kFramesPerSecond;
    int _showInterval = 3 * kFramesPerSecond;
    int _dismissInterval = 3 * kFramesPerSecond;
    float _actionDuration = kActionSeconds;
    int _scheduleTimer = 0;
    float _originalScaleX = 1.0f;
    float _originalScaleY = 1.0f;
};

} // namespace pw
