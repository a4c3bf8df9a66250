// Collecting control events into replay text.
#include "input/ReplayRecorder.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "framework/MessageId.h"

namespace pw {

// Each control event is stored with the frame last given to setFrame, so the frame must be set
// before its events arrive. Recording runs until destruction, and the text can be taken at any
// point.
ReplayRecorder::ReplayRecorder(ControllerManager* manager, std::string level, std::string mapsHash)
    : _manager(manager), _level(std::move(level)), _mapsHash(std::move(mapsHash))
{
    _events.reserve(256);
    if (!_manager) return;
    _manager->subscribeMessage(
        this, MessageId::ControlEvent,
        [this](GameMessage* message) {
            const auto* data = message->getData<ControllerEventData>();
            // The reader refuses a line with an unknown key, so such events are not kept.
            if (!data || !isControllerKey(data->getKey())) return;
            _events.push_back({_frame, data->getKey(), data->getType()});
        },
        kPriority);
}

ReplayRecorder::~ReplayRecorder()
{
    if (_manager) _manager->unsubscribeAllMessages(this);
}

bool ReplayRecorder::writeToFile(const std::string& path) const
{
    if (FileUtils::getInstance().writeStringToFile(getText(), path)) return true;
    logWarning("replay " + path + ": cannot write the file");
    return false;
}

} // namespace pw
