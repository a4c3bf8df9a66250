// Keyboard and game-controller input on a desktop, turned into held keys of the
// controller manager.
#include "input/ControllerManagerDesktop.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerController.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/platform/FileUtils.h"

namespace pw {

namespace {

// A holder id: the source in the top byte, the controller id in bits 16..47 and
// the key code, button or stick direction in the low bits.
constexpr std::uint64_t kSourceKeyboard = 1ull << 56;
constexpr std::uint64_t kSourceButton = 2ull << 56;
constexpr std::uint64_t kSourceStick = 3ull << 56;
constexpr std::uint64_t kSourceAndControllerMask = 0xFF00FFFFFFFF0000ull;

std::uint64_t controllerBits(int controllerId)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(controllerId)) << 16;
}

} // namespace

ControllerManagerDesktop* ControllerManagerDesktop::create(EventDispatcher* dispatcher, const std::string& bindingsPath)
{
    auto* manager = new ControllerManagerDesktop(dispatcher, bindingsPath);
    if (!manager->init()) {
        manager->release();
        return nullptr;
    }
    return manager;
}

ControllerManagerDesktop::ControllerManagerDesktop(EventDispatcher* dispatcher, std::string bindingsPath)
    : _dispatcher(dispatcher), _bindingsPath(std::move(bindingsPath))
{
}

ControllerManagerDesktop::~ControllerManagerDesktop()
{
    if (_dispatcher) {
        if (_keyboardListener) _dispatcher->removeEventListener(_keyboardListener.get());
        if (_controllerListener) _dispatcher->removeEventListener(_controllerListener.get());
    }
}

bool ControllerManagerDesktop::init()
{
    if (!_dispatcher) _dispatcher = Director::getInstance()->getEventDispatcher();
    if (_bindingsPath.empty()) _bindingsPath = FileUtils::getInstance().getConfigPath() + InputBindings::kFileName;
    _bindings.loadFromFile(_bindingsPath);

    // The listeners live as long as the manager and are removed in its destructor,
    // so capturing `this` is safe.
    _keyboardListener = EventListenerKeyboard::create();
    _keyboardListener->onKeyPressed = [this](KeyCode code, Event*) { onKey(code, true); };
    _keyboardListener->onKeyReleased = [this](KeyCode code, Event*) { onKey(code, false); };
    _dispatcher->addEventListenerWithFixedPriority(_keyboardListener.get(), kKeyboardPriority);

    _controllerListener = EventListenerController::create();
    _controllerListener->onButtonPressed = [this](int id, ControllerButton button, Event*) {
        onButton(id, button, true);
    };
    _controllerListener->onButtonReleased = [this](int id, ControllerButton button, Event*) {
        onButton(id, button, false);
    };
    _controllerListener->onAxisMoved = [this](int id, ControllerAxis axis, float value, Event*) {
        onAxis(id, axis, value);
    };
    _controllerListener->onConnected = [this](int id, Event*) { onConnected(id); };
    _controllerListener->onDisconnected = [this](int id, Event*) { onDisconnected(id); };
    _dispatcher->addEventListenerWithFixedPriority(_controllerListener.get(), kControllerPriority);
    return true;
}

void ControllerManagerDesktop::onKey(KeyCode code, bool pressed)
{
    const std::uint64_t holder = kSourceKeyboard | static_cast<std::uint64_t>(static_cast<std::uint32_t>(code));
    for (const InputBindings::KeyBinding& binding : _bindings.getKeyBindings()) {
        if (binding.code == code) setKeyHeld(holder, binding.key, pressed);
    }
}

void ControllerManagerDesktop::onConnected(int controllerId)
{
    _connected.insert(controllerId);
}

void ControllerManagerDesktop::onButton(int controllerId, ControllerButton button, bool pressed)
{
    // A pad heard from is plugged in, whether or not its arrival was seen.
    _connected.insert(controllerId);
    const std::uint64_t holder =
        kSourceButton | controllerBits(controllerId) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(button));
    for (const InputBindings::ButtonBinding& binding : _bindings.getButtonBindings()) {
        if (binding.button == button) setKeyHeld(holder, binding.key, pressed);
    }
}

void ControllerManagerDesktop::onAxis(int controllerId, ControllerAxis axis, float value)
{
    int negative = ControllerKey::None;
    int positive = ControllerKey::None;
    if (axis == ControllerAxis::LEFT_X) {
        negative = ControllerKey::Left;
        positive = ControllerKey::Right;
    } else if (axis == ControllerAxis::LEFT_Y) {
        // y is up-positive.
        negative = ControllerKey::Down;
        positive = ControllerKey::Up;
    } else {
        return;
    }
    const float threshold = _bindings.getStickThreshold();
    const std::uint64_t base = kSourceStick | controllerBits(controllerId);
    // Release before press, so that a stick flicked across the centre in one
    // report ends one direction before starting the other.
    const bool negativeHeld = value <= -threshold;
    const bool positiveHeld = value >= threshold;
    if (!negativeHeld) setKeyHeld(base | static_cast<std::uint64_t>(negative), negative, false);
    if (!positiveHeld) setKeyHeld(base | static_cast<std::uint64_t>(positive), positive, false);
    if (negativeHeld) setKeyHeld(base | static_cast<std::uint64_t>(negative), negative, true);
    if (positiveHeld) setKeyHeld(base | static_cast<std::uint64_t>(positive), positive, true);
}

void ControllerManagerDesktop::onDisconnected(int controllerId)
{
    _connected.erase(controllerId);
    // Whatever the pad held goes up, or a key would stay down for ever.
    releaseHolders(kSourceAndControllerMask, kSourceButton | controllerBits(controllerId));
    releaseHolders(kSourceAndControllerMask, kSourceStick | controllerBits(controllerId));
}

} // namespace pw
