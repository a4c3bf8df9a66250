// The schedule block's timetable and its grow and shrink.
#include "components/appearance/ScheduleShowComp.h"

#include <cmath>

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "physics/RigidbodyComp.h"
#include "world/DetectorComp.h"

namespace pw {

namespace {

// Not zero: a node scaled to nothing would lose its transform's inverse.
constexpr float kGoneScaleX = 0.0001f;
constexpr float kGoneScaleY = 0.00001f;
// The grow and the shrink both carry this tag, so starting one or leaving stops whichever still
// runs without touching the model's other actions.
constexpr int kScheduleActionTag = 0x5343;

int framesOf(const GameDataPtr& data, const char* key, float defaultSeconds)
{
    const float seconds = data ? data->getFloat(key, defaultSeconds) : defaultSeconds;
    // A negative or absurd interval from a map is read as none at all.
    if (!(seconds > 0.0f)) return 0;
    // Rounds to the nearest frame: 0.5 seconds give 30, 3 give 180. The cap of 1,000,000 seconds
    // keeps the product at 60,000,000, inside an int's range. The test above is written so that
    // NaN fails it and gives 0 too.
    return static_cast<int>(std::lround(std::fmin(seconds, 1.0e6f) * ScheduleShowComp::kFramesPerSecond));
}

} // namespace

ScheduleShowComp* ScheduleShowComp::create(const GameDataPtr& data)
{
    auto* comp = new ScheduleShowComp();
    if (!comp->init(data)) {
        delete comp;
        return nullptr;
    }
    return comp;
}

bool ScheduleShowComp::init(const GameDataPtr& data)
{
    if (data) {
        _isSchedule = data->getBool("isSchedule", false);
        _isShow = data->getBool("isShow", true);
        _actionDuration = data->getFloat("actionDuration", kActionSeconds);
    }
    _state = _isShow ? Shown : Dismissed;
    _delayInterval = framesOf(data, "delayInterval", 3.0f);
    _showInterval = framesOf(data, "showInterval", 3.0f);
    _dismissInterval = framesOf(data, "dismissInterval", 3.0f);
    return true;
}

void ScheduleShowComp::onCompEnter()
{
    Unit* unit = getOwner();
    Node* model = unit ? unit->getModel() : nullptr;
    if (!model) return;
    _originalScaleX = model->getScaleX();
    _originalScaleY = model->getScaleY();
}

void ScheduleShowComp::onCompExit()
{
    Unit* unit = getOwner();
    if (Node* model = unit ? unit->getModel() : nullptr) model->stopAllActionsByTag(kScheduleActionTag);
}

// Counts calls, not dt. The timer goes up before it is compared, so an interval of 180 lasts 180
// updates, while 0 and 1 both last one.
void ScheduleShowComp::onCompUpdate(float /*dt*/)
{
    _scheduleTimer += 1;
    if (!_isSchedule) {
        if (_scheduleTimer >= _delayInterval) {
            _isSchedule = true;
            _scheduleTimer = 0;
        }
        return;
    }
    // Called on every update of the phase, so a grow held back by the detector is tried again.
    // Once it has started, the state check in show() turns the repeats away.
    if (_isShow) {
        show();
        if (_scheduleTimer >= _showInterval) {
            _isShow = false;
            _scheduleTimer = 0;
        }
    } else {
        dismiss();
        if (_scheduleTimer >= _dismissInterval) {
            _isShow = true;
            _scheduleTimer = 0;
        }
    }
}

void ScheduleShowComp::show()
{
    // Dismissing is accepted too, so a shrink can be turned round before it ends.
    if (!_isShow || (_state != Dismissed && _state != Dismissing)) return;
    Unit* unit = getOwner();
    if (!unit) return;
    // Growing back around the hero would shut her inside the block.
    if (auto* detector = unit->getComp<DetectorComp>()) {
        if (!detector->getEntitiesInRegion().empty()) return;
    }
    _state = Showing;
    Node* model = unit->getModel();
    if (!model) {
        // With no model there is no action whose end would set these, so the change is done at
        // once.
        _state = Shown;
        setSolid(true);
        return;
    }
    // A shrink left running would go on to set Dismissed and make the body a sensor after the grow
    // had begun.
    model->stopAllActionsByTag(kScheduleActionTag);
    Action* grow = Sequence::create(EaseSineOut::create(ScaleTo::create(kActionSeconds, _originalScaleX, _originalScaleY)),
                                    CallFunc::create([this] {
                                        // Solid only once full size is reached, so a block
                                        // returning from Dismissed can still be passed through for
                                        // the 0.2 seconds it grows.
                                        _state = Shown;
                                        setSolid(true);
                                    }));
    grow->setTag(kScheduleActionTag);
    model->runAction(grow);
}

void ScheduleShowComp::dismiss()
{
    if (_isShow || (_state != Shown && _state != Showing)) return;
    Unit* unit = getOwner();
    if (!unit) return;
    _state = Dismissing;
    Node* model = unit->getModel();
    if (!model) {
        _state = Dismissed;
        setSolid(false);
        return;
    }
    model->stopAllActionsByTag(kScheduleActionTag);
    Action* shrink = Sequence::create(EaseSineOut::create(ScaleTo::create(kActionSeconds, kGoneScaleX, kGoneScaleY)),
                                      CallFunc::create([this] {
                                          // The body stays as it was through the shrink: a block
                                          // that was Shown still carries the hero until this runs.
                                          _state = Dismissed;
                                          setSolid(false);
                                      }));
    shrink->setTag(kScheduleActionTag);
    model->runAction(shrink);
}

void ScheduleShowComp::setSolid(bool solid)
{
    Unit* unit = getOwner();
    if (RigidbodyComp* body = unit ? unit->getRigidbody() : nullptr) body->setSensorForAll(!solid);
}

} // namespace pw
