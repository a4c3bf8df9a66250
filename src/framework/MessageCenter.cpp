// Delivery and the queued edits of the handler list. The list is kept sorted by
// (message id, priority) at every edit, handlers of one priority in the order
// they subscribed, so a post finds its run of handlers by binary search and
// never sorts or allocates.
#include "framework/MessageCenter.h"

#include <algorithm>
#include <utility>

namespace pw {

namespace {

// Ties keep the order of subscription (a new handler goes after its equals):
// never the subscribers' addresses, which differ from run to run, so that one
// replay always plays the same.
bool handlerBefore(const MessageCenter::HandlerData& a, const MessageCenter::HandlerData& b)
{
    if (a.messageId != b.messageId) return a.messageId < b.messageId;
    return a.priority < b.priority;
}

} // namespace

// Counts the delivery for its whole extent, also when a handler unwinds.
class MessageCenter::DispatchScope {
public:
    explicit DispatchScope(MessageCenter& center) : _center(center) { ++_center._dispatchDepth; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    ~DispatchScope()
    {
        if (--_center._dispatchDepth == 0 && _center._clearedDuringDispatch) _center.purgeClearedHandlers();
    }

private:
    MessageCenter& _center;
};

MessageCenter::~MessageCenter() = default;

void MessageCenter::createLists()
{
    if (!_handlers) _handlers = std::make_unique<std::vector<HandlerData>>();
    if (!_pending) _pending = std::make_unique<std::vector<HandlerData>>();
}

void MessageCenter::queueRequest(bool isRemove, const void* target, int id, Callback callback, int priority)
{
    createLists();
    _pending->push_back(HandlerData{isRemove, target, id, priority, std::move(callback)});
}

void MessageCenter::subscribeMessage(const void* target, int id, Callback callback, int priority)
{
    queueRequest(false, target, id, std::move(callback), priority);
}

void MessageCenter::unsubscribeMessage(const void* target, int id)
{
    if (!_pending) return; // never had a subscription
    queueRequest(true, target, id, Callback(), 0);
}

void MessageCenter::unsubscribeAllMessages(const void* target)
{
    unsubscribeMessage(target, -1);
}

void MessageCenter::postMessage(int id, void* data)
{
    GameMessage message{id, data, false};
    postMessage(&message);
}

void MessageCenter::postMessage(GameMessage* message)
{
    // Nothing was ever subscribed, so nothing can be delivered.
    if (message == nullptr || !_handlers) return;
    updateHandlers();
    DispatchScope scope(*this);
    // The list is not restructured while _dispatchDepth > 0 (edits are queued,
    // clearing only marks), so indices stay valid across nested posts.
    const std::vector<HandlerData>& list = *_handlers;
    for (std::size_t i = findFirstOfId(message->id); i < list.size() && list[i].messageId == message->id; ++i) {
        if (message->stop) break;
        const HandlerData& handler = list[i];
        if (handler.isRemove || !handler.callback) continue;
        handler.callback(message);
    }
}

void MessageCenter::clearAllHandlers()
{
    if (_pending) _pending->clear();
    if (!_handlers) return;
    if (_dispatchDepth == 0) {
        _handlers->clear();
        return;
    }
    // A handler is running from this list: destroying the callbacks now would free
    // the one being called. Mark them and drop them when the delivery ends.
    for (HandlerData& handler : *_handlers) handler.isRemove = true;
    _clearedDuringDispatch = true;
}

void MessageCenter::purgeClearedHandlers()
{
    _clearedDuringDispatch = false;
    std::erase_if(*_handlers, [](const HandlerData& handler) { return handler.isRemove; });
}

void MessageCenter::updateHandlers()
{
    if (_dispatchDepth > 0 || !_pending || _pending->empty()) return;
    // In the order asked: an object that unsubscribes as it dies and a new one
    // that subscribes at the same address before the next post must end up
    // subscribed. Indexed, and fields copied out before each edit: a callback's
    // destructor run by an edit may queue more requests and move the queue.
    for (std::size_t i = 0; i < _pending->size(); ++i) {
        HandlerData& request = (*_pending)[i];
        const void* target = request.target;
        const int id = request.messageId;
        if (request.isRemove) {
            forceRemoveHandler(target, id);
            continue;
        }
        const int priority = request.priority;
        Callback callback = std::move(request.callback);
        forceAddHandler(target, id, std::move(callback), priority);
    }
    _pending->clear();
}

std::size_t MessageCenter::findFirstOfId(int id) const
{
    auto it = std::lower_bound(_handlers->begin(), _handlers->end(), id,
                               [](const HandlerData& handler, int value) { return handler.messageId < value; });
    return static_cast<std::size_t>(it - _handlers->begin());
}

void MessageCenter::forceAddHandler(const void* target, int id, Callback fn, int priority)
{
    if (_dispatchDepth > 0) {
        queueRequest(false, target, id, std::move(fn), priority);
        return;
    }
    createLists();
    forceRemoveHandler(target, id);
    HandlerData handler{false, target, id, priority, std::move(fn)};
    auto at = std::upper_bound(_handlers->begin(), _handlers->end(), handler, handlerBefore);
    _handlers->insert(at, std::move(handler));
}

void MessageCenter::forceRemoveHandler(const void* target, int id)
{
    if (!_handlers) return;
    if (_dispatchDepth > 0) {
        queueRequest(true, target, id, Callback(), 0);
        return;
    }
    if (id < 0) {
        std::erase_if(*_handlers, [target](const HandlerData& handler) { return handler.target == target; });
        return;
    }
    // At most one handler per (target, id), whatever its priority.
    for (std::size_t i = findFirstOfId(id); i < _handlers->size() && (*_handlers)[i].messageId == id; ++i) {
        if ((*_handlers)[i].target == target) {
            _handlers->erase(_handlers->begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

} // namespace pw
