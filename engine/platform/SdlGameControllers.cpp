/*
 * Turns SDL controller events into ControllerRecords and sends them to the game as EventController
 * events. An SDL event enters through handleEvent, has its button or axis number converted, and
 * goes to the translator, which updates the matching Pad and appends records to _queue; deliver
 * then dispatches them in that order. Pads are matched by SDL's instance id, both in the
 * translator's _pads and in _open. The translator makes no SDL calls and works on plain numbers.
 * handleEvent turns events away until start has succeeded, and the records start makes wait in
 * _queue until the next handleEvent.
 */
#include "engine/platform/SdlGameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"

namespace pw {

namespace {

// Far larger than any real mapping list; a file past it is not one.
constexpr float kMaxDeadZone = 0.95f;

// The enum value itself is the index into a pad's heldBy and axes arrays, so a value that comes
// from a caller has to pass isValid first.
std::size_t indexOf(ControllerButton button)
{
    return static_cast<std::size_t>(button);
}

std::size_t indexOf(ControllerAxis axis)
{
    return static_cast<std::size_t>(axis);
}

// NONE is refused by name as well as by range, so the test holds wherever NONE sits in the enum.
bool isValid(ControllerButton button)
{
    return button != ControllerButton::NONE && indexOf(button) < kControllerButtonCount;
}

bool isValid(ControllerAxis axis)
{
    return axis != ControllerAxis::NONE && indexOf(axis) < kControllerAxisCount;
}

ControllerRecord buttonRecord(int id, ControllerButton button, bool pressed)
{
    ControllerRecord record;
    record.kind = pressed ? ControllerRecord::Kind::BUTTON_PRESSED : ControllerRecord::Kind::BUTTON_RELEASED;
    record.controllerId = id;
    record.button = button;
    return record;
}

ControllerRecord axisRecord(int id, ControllerAxis axis, float value)
{
    ControllerRecord record;
    record.kind = ControllerRecord::Kind::AXIS_MOVED;
    record.controllerId = id;
    record.axis = axis;
    record.value = value;
    return record;
}

ControllerRecord deviceRecord(int id, ControllerRecord::Kind kind)
{
    ControllerRecord record;
    record.kind = kind;
    record.controllerId = id;
    return record;
}

} // namespace

// ---- pure translation ---------------------------------------------------------------

float applyDeadZone(float value, float deadZone)
{
    // NaN fails the comparisons below and would leave std::min as 1, a full push, so a value that
    // is not finite reads as centred instead.
    if (!std::isfinite(value)) return 0.0f;
    value = std::clamp(value, -1.0f, 1.0f);
    const float magnitude = std::fabs(value);
    // magnitude is at most 1 here, so a dead zone of 1 returns before the division below could
    // divide by zero.
    if (magnitude <= deadZone) return 0.0f;
    // With a dead zone of 0.25, an input of 0.625 gives 0.375 / 0.75 = 0.5 and an input of 1 gives
    // 1. The min catches a quotient that rounds above 1.
    const float shaped = std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
    return value < 0.0f ? -shaped : shaped;
}

// Matches by name, so the two enums may number their buttons differently. LEFT_TRIGGER and
// RIGHT_TRIGGER have no case because SDL reports triggers as axes; ControllerTranslator::axis
// makes those buttons.
ControllerButton controllerButtonFromSdl(int sdlButton)
{
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return ControllerButton::A;
    case SDL_CONTROLLER_BUTTON_B: return ControllerButton::B;
    case SDL_CONTROLLER_BUTTON_X: return ControllerButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return ControllerButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return ControllerButton::BACK;
    case SDL_CONTROLLER_BUTTON_GUIDE: return ControllerButton::GUIDE;
    case SDL_CONTROLLER_BUTTON_START: return ControllerButton::START;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return ControllerButton::LEFT_STICK;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return ControllerButton::RIGHT_STICK;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return ControllerButton::LEFT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return ControllerButton::RIGHT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControllerButton::DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControllerButton::DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControllerButton::DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControllerButton::DPAD_RIGHT;
    default: return ControllerButton::NONE; // paddles, touchpad, share button
    }
}

ControllerAxis controllerAxisFromSdl(int sdlAxis)
{
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return ControllerAxis::LEFT_X;
    case SDL_CONTROLLER_AXIS_LEFTY: return ControllerAxis::LEFT_Y;
    case SDL_CONTROLLER_AXIS_RIGHTX: return ControllerAxis::RIGHT_X;
    case SDL_CONTROLLER_AXIS_RIGHTY: return ControllerAxis::RIGHT_Y;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return ControllerAxis::TRIGGER_LEFT;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return ControllerAxis::TRIGGER_RIGHT;
    default: return ControllerAxis::NONE;
    }
}

// A raw −32768 on LEFT_Y is clamped to −1 and flipped to 1, fully up. A negative trigger reading
// becomes 0. NONE passes through unflipped, and ControllerTranslator::axis drops it.
float axisValueFromSdl(ControllerAxis axis, int raw)
{
    // −32768 would read a hair past −1; the clamp keeps both ends at exactly 1.
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    switch (axis) {
    case ControllerAxis::LEFT_Y:
    case ControllerAxis::RIGHT_Y: return -value;
    case ControllerAxis::TRIGGER_LEFT:
    case ControllerAxis::TRIGGER_RIGHT: return std::max(0.0f, value);
    default: return value;
    }
}

// std::clamp would let NaN through, so a value that is not finite becomes the default first. Axis
// values already stored keep their old shaping until the pad next reports that axis.
void ControllerTranslator::setDeadZone(float deadZone)
{
    if (!std::isfinite(deadZone)) deadZone = kDefaultDeadZone;
    _deadZone = std::clamp(deadZone, 0.0f, kMaxDeadZone);
}

// The pointer leads into _pads, so it must not be kept across connect, disconnect or clear, which
// can move or remove the elements.
ControllerTranslator::Pad* ControllerTranslator::findPad(int controllerId)
{
    auto it = std::find_if(_pads.begin(), _pads.end(), [controllerId](const Pad& p) { return p.id == controllerId; });
    return it == _pads.end() ? nullptr : &*it;
}

const ControllerTranslator::Pad* ControllerTranslator::findPad(int controllerId) const
{
    auto it = std::find_if(_pads.begin(), _pads.end(), [controllerId](const Pad& p) { return p.id == controllerId; });
    return it == _pads.end() ? nullptr : &*it;
}

// The early return keeps one Pad per id, which findPad relies on since it stops at the first
// match. A new pad starts centred with nothing held.
void ControllerTranslator::connect(int controllerId, std::vector<ControllerRecord>& out)
{
    if (findPad(controllerId)) return;
    Pad pad;
    pad.id = controllerId;
    _pads.push_back(pad);
    out.push_back(deviceRecord(controllerId, ControllerRecord::Kind::CONNECTED));
}

// Works on heldBy as a whole, so a button held by both switch and stick gives one release.
// Synthesised buttons are released in the first loop too, which is why the axes can be zeroed
// directly without going through follow.
void ControllerTranslator::disconnect(int controllerId, std::vector<ControllerRecord>& out)
{
    Pad* pad = findPad(controllerId);
    if (!pad) return;
    for (std::size_t i = 0; i < kControllerButtonCount; ++i) {
        if (pad->heldBy[i] == 0) continue;
        pad->heldBy[i] = 0;
        out.push_back(buttonRecord(controllerId, static_cast<ControllerButton>(i), false));
    }
    for (std::size_t i = 0; i < kControllerAxisCount; ++i) {
        if (pad->axes[i] == 0.0f) continue;
        pad->axes[i] = 0.0f;
        out.push_back(axisRecord(controllerId, static_cast<ControllerAxis>(i), 0.0f));
    }
    out.push_back(deviceRecord(controllerId, ControllerRecord::Kind::DISCONNECTED));
    // The erase comes last because pad points into _pads and would dangle after it.
    std::erase_if(_pads, [controllerId](const Pad& p) { return p.id == controllerId; });
}

// Each source owns one bit of heldBy, and a record is made only when the whole byte changes
// between zero and nonzero. With d-pad and stick both pushing left, heldBy is 3; letting go of the
// d-pad leaves 2 and reports nothing, and centring the stick leaves 0 and reports the release.
void ControllerTranslator::hold(Pad& pad, ControllerButton button, std::uint8_t source, bool down,
                                std::vector<ControllerRecord>& out)
{
    std::uint8_t& heldBy = pad.heldBy[indexOf(button)];
    const bool wasHeld = heldBy != 0;
    heldBy = down ? static_cast<std::uint8_t>(heldBy | source) : static_cast<std::uint8_t>(heldBy & ~source);
    const bool isHeld = heldBy != 0;
    if (wasHeld != isHeld) out.push_back(buttonRecord(pad.id, button, isHeld));
}

void ControllerTranslator::button(int controllerId, ControllerButton button, bool pressed,
                                  std::vector<ControllerRecord>& out)
{
    Pad* pad = findPad(controllerId);
    if (!pad || !isValid(button)) return;
    hold(*pad, button, kHeldBySwitch, pressed, out);
}

// With the default dead zone of 0.25, a press needs the unshaped value to pass 0.625 (shaped 0.5),
// and the release comes below 0.475 (shaped 0.3). Between the two the button stays as it was.
void ControllerTranslator::follow(Pad& pad, ControllerButton button, float along, std::vector<ControllerRecord>& out)
{
    // Tests the axis bit alone, so a d-pad switch already down does not stop the stick from taking
    // or giving up its own hold.
    const bool held = (pad.heldBy[indexOf(button)] & kHeldByAxis) != 0;
    if (!held && along > kPressAt) hold(pad, button, kHeldByAxis, true, out);
    else if (held && along < kReleaseBelow) hold(pad, button, kHeldByAxis, false, out);
}

void ControllerTranslator::followPair(Pad& pad, ControllerButton positive, ControllerButton negative, float value,
                                      std::vector<ControllerRecord>& out)
{
    // The side the stick left goes up first, so a stick flicked from one side to
    // the other never has both directions down at once.
    if (value > 0.0f) {
        follow(pad, negative, -value, out);
        follow(pad, positive, value, out);
    } else {
        // A flick from 0.8 to −0.8 lands here: positive sees −0.8 and is released, then negative
        // sees 0.8 and is pressed. A value of 0 also comes this way and releases whichever side
        // the stick held.
        follow(pad, positive, value, out);
        follow(pad, negative, -value, out);
    }
}

void ControllerTranslator::axis(int controllerId, ControllerAxis axis, float value, std::vector<ControllerRecord>& out)
{
    Pad* pad = findPad(controllerId);
    if (!pad || !isValid(axis)) return;
    const float shaped = applyDeadZone(value, _deadZone);
    float& stored = pad->axes[indexOf(axis)];
    // Exact comparison works because everything inside the dead zone shapes to the same 0, so the
    // jitter of a resting stick ends here without a record.
    if (shaped == stored) return;
    stored = shaped;
    // Goes out before the synthesised buttons, so a listener hears the movement first and then the
    // press it caused.
    out.push_back(axisRecord(controllerId, axis, shaped));

    switch (axis) {
    case ControllerAxis::LEFT_X:
        if (_stickAsDpad) followPair(*pad, ControllerButton::DPAD_RIGHT, ControllerButton::DPAD_LEFT, shaped, out);
        break;
    case ControllerAxis::LEFT_Y:
        if (_stickAsDpad) followPair(*pad, ControllerButton::DPAD_UP, ControllerButton::DPAD_DOWN, shaped, out);
        break;
    case ControllerAxis::TRIGGER_LEFT: follow(*pad, ControllerButton::LEFT_TRIGGER, shaped, out); break;
    case ControllerAxis::TRIGGER_RIGHT: follow(*pad, ControllerButton::RIGHT_TRIGGER, shaped, out); break;
    default: break;
    }
}

// State changes when the SDL event is handled, before its records are dispatched. A listener that
// polls during the releases of a disconnect therefore gets false, as the pad is already gone.
bool ControllerTranslator::isButtonHeld(int controllerId, ControllerButton button) const
{
    const Pad* pad = findPad(controllerId);
    return pad && isValid(button) && pad->heldBy[indexOf(button)] != 0;
}

// A centred axis and an unknown controller both read 0; isConnected tells them apart.
float ControllerTranslator::getAxisValue(int controllerId, ControllerAxis axis) const
{
    const Pad* pad = findPad(controllerId);
    return pad && isValid(axis) ? pad->axes[indexOf(axis)] : 0.0f;
}

// ---- SDL layer --------------------------------------------------------------------------

SdlGameControllers::~SdlGameControllers()
{
    // stop() may have run already; a second run finds the lists empty and _ownsSubsystem false.
    stop();
}

bool SdlGameControllers::start(const std::string& mappingFile)
{
    if (_started) return true;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            logWarning(std::string("game controllers: SDL cannot start them: ") + SDL_GetError());
            return false;
        }
        // Remembered so that stop() shuts the subsystem down only when this object started it.
        _ownsSubsystem = true;
    }
    _started = true;
    // Mappings must be in place before the loop: SDL_IsGameController accepts a joystick only if
    // SDL has a mapping for it, so a pad known just from this file would otherwise be passed over.
    loadMappings(mappingFile);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) openDevice(i);
    }
    return true;
}

void SdlGameControllers::loadMappings(const std::string& mappingFile)
{
    if (mappingFile.empty()) return;
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(mappingFile);
    if (path.empty() || !files.isFileExist(path)) {
        logWarning("game controllers: mapping file " + mappingFile + " not found; using SDL's own mappings");
        return;
    }
    const std::vector<unsigned char> bytes = files.getDataFromFile(path, readLimit::kControllerMappings);
    // Mapping lists are text; a NUL or a huge size means some other file.
    if (bytes.empty() || std::find(bytes.begin(), bytes.end(), 0) != bytes.end()) {
        logWarning("game controllers: " + path + " is not a mapping list; ignored");
        return;
    }
    if (bytes.empty()) return;
    // SDL reads straight from bytes without copying, so the vector has to outlive the call below.
    // The 1 passed there makes SDL close rw itself, so it is not closed here.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || SDL_GameControllerAddMappingsFromRW(rw, 1) < 0) {
        logWarning("game controllers: cannot read mappings from " + path + ": " + SDL_GetError());
    }
}

// Takes a device index, which is a position in SDL's current list and shifts as pads come and go.
// It is turned into the instance id at once, and the pad is known by that id from then on.
void SdlGameControllers::openDevice(int deviceIndex)
{
    const int instanceId = static_cast<int>(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    if (instanceId < 0) return;
    // start() may already have opened a pad whose "added" event was still queued.
    if (std::any_of(_open.begin(), _open.end(), [instanceId](const OpenPad& p) { return p.instanceId == instanceId; })) {
        return;
    }
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        logWarning(std::string("game controllers: cannot open a controller: ") + SDL_GetError());
        return;
    }
    _open.push_back(OpenPad{instanceId, handle});
    _translator.connect(instanceId, _queue);
}

// The disconnect records are only queued here; handleEvent delivers them after the handle is
// closed and the pad has left _open.
void SdlGameControllers::closeInstance(int instanceId)
{
    auto it = std::find_if(_open.begin(), _open.end(), [instanceId](const OpenPad& p) { return p.instanceId == instanceId; });
    if (it == _open.end()) return;
    _translator.disconnect(instanceId, _queue);
    SDL_GameControllerClose(it->handle);
    _open.erase(it);
}

// Closes the handles before quitting the subsystem they belong to. Records still in _queue are
// dropped unheard, and the flags are reset so that start() can run again.
void SdlGameControllers::stop()
{
    // After SDL_Quit the handles are already freed; closing them again would not be safe.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (const OpenPad& pad : _open) SDL_GameControllerClose(pad.handle);
    }
    _open.clear();
    _translator.clear();
    _queue.clear();
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    _ownsSubsystem = false;
    _started = false;
}

// deliver runs for events that are not ours too, so after start() even a key press is enough to
// send out the waiting CONNECTED records.
bool SdlGameControllers::handleEvent(const SDL_Event& event, EventDispatcher& dispatcher)
{
    if (!_started) return false;
    bool consumed = true;
    switch (event.type) {
    // SDL puts a device index in `which` for an added pad but an instance id for a removed one,
    // and for buttons and axes. Mixing them up would act on the wrong pad.
    case SDL_CONTROLLERDEVICEADDED: openDevice(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: closeInstance(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        _translator.button(static_cast<int>(event.cbutton.which), controllerButtonFromSdl(event.cbutton.button),
                           event.cbutton.state == SDL_PRESSED, _queue);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        const ControllerAxis axis = controllerAxisFromSdl(event.caxis.axis);
        _translator.axis(static_cast<int>(event.caxis.which), axis, axisValueFromSdl(axis, event.caxis.value), _queue);
        break;
    }
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE: break; // ours, but the game has no use for them
    default: consumed = false; break;
    }
    // Also delivers the CONNECTED events of the pads start() found.
    deliver(dispatcher);
    return consumed;
}

void SdlGameControllers::deliver(EventDispatcher& dispatcher)
{
    // A handler that makes more records (by stopping us, say) only queues them;
    // this loop delivers them after the event that caused them.
    if (_isDelivering) return;
    _isDelivering = true;
    while (!_queue.empty()) {
        // The batch moves out of _queue before dispatch, because a handler that leads to new
        // records would otherwise grow the vector being walked and break the loop. Those records
        // form the next batch. _delivering is empty at this point, so the swap also leaves _queue
        // empty.
        _delivering.swap(_queue);
        for (const ControllerRecord& record : _delivering) {
            EventController event(record);
            dispatcher.dispatchEvent(event);
        }
        _delivering.clear();
    }
    _isDelivering = false;
}

} // namespace pw
