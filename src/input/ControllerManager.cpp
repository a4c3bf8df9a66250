// Posting control events and counting who holds each key.
#include "input/ControllerManager.h"

#include <algorithm>

#include "framework/MessageId.h"

namespace pw {

ControllerManager* ControllerManager::create()
{
    return ControllerManagerMobile::create();
}

ControllerManagerMobile* ControllerManagerMobile::create()
{
    auto* manager = new ControllerManagerMobile();
    if (!manager->init()) {
        manager->release();
        return nullptr;
    }
    return manager;
}

ControllerManager::ControllerManager()
{
    // A handful of holders per key at most; reserving keeps presses from allocating.
    for (auto& holders : _holders) holders.reserve(4);
}

ControllerManager::~ControllerManager() = default;

bool ControllerManager::init()
{
    return true;
}

void ControllerManager::emitControlEvent(int type, int key)
{
    // The record lives on this stack frame: listeners may read it only while it
    // is delivered.
    ControllerEventData data(type, key);
    postMessage(MessageId::ControlEvent, &data);
}

void ControllerManager::setKeyHeld(std::uint64_t holder, int key, bool held)
{
    if (!isControllerKey(key)) return;
    auto& holders = _holders[static_cast<std::size_t>(key)];
    const auto found = std::find(holders.begin(), holders.end(), holder);
    if (held) {
        if (found != holders.end()) return;
        holders.push_back(holder);
        if (holders.size() == 1) emitControlEvent(ControllerEventType::Pressed, key);
    } else if (found != holders.end()) {
        dropHolder(static_cast<std::size_t>(key), static_cast<std::size_t>(found - holders.begin()));
    }
}

void ControllerManager::dropHolder(std::size_t keyIndex, std::size_t holderIndex)
{
    auto& holders = _holders[keyIndex];
    holders.erase(holders.begin() + static_cast<std::ptrdiff_t>(holderIndex));
    if (holders.empty()) emitControlEvent(ControllerEventType::Released, static_cast<int>(keyIndex));
}

void ControllerManager::releaseHolders(std::uint64_t mask, std::uint64_t value)
{
    for (std::size_t key = 0; key < _holders.size(); ++key) {
        // Backwards, so that an erase leaves the indices still to visit alone;
        // the release goes out only when the last holder goes.
        for (std::size_t i = _holders[key].size(); i-- > 0;) {
            if (i < _holders[key].size() && (_holders[key][i] & mask) == value) dropHolder(key, i);
        }
    }
}

void ControllerManager::releaseAllKeys()
{
    releaseHolders(0, 0);
}

bool ControllerManager::isKeyHeld(int key) const
{
    return isControllerKey(key) && !_holders[static_cast<std::size_t>(key)].empty();
}

} // namespace pw
