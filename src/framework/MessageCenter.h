// A small publish/subscribe bus: handlers per (target, message id), run in
// priority order, synchronously. The universe, every entity and the controller
// manager are message centers. Subscribing and unsubscribing are queued and take
// effect at the next post, so handlers may do either while a message is delivered.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "framework/GameMessage.h"

namespace pw {

class MessageCenter {
public:
    using Callback = std::function<void(GameMessage*)>;

    struct HandlerData {
        // In the pending queue: an unsubscribe request. In the handler list: a
        // handler dropped by clearAllHandlers during delivery, skipped until the
        // delivery ends.
        bool isRemove = false;
        // Identifies the subscriber; only compared, never called.
        const void* target = nullptr;
        // -1 in an unsubscribe request: every id of the target.
        int messageId = 0;
        // Smaller runs first.
        int priority = 0;
        Callback callback;
    };

    MessageCenter() = default;
    MessageCenter(const MessageCenter&) = delete;
    MessageCenter& operator=(const MessageCenter&) = delete;
    virtual ~MessageCenter();

    // A target has at most one handler per id: a second subscribe replaces the first.
    void subscribeMessage(const void* target, int id, Callback callback, int priority = 0);
    void unsubscribeMessage(const void* target, int id);
    void unsubscribeAllMessages(const void* target);

    void postMessage(int id, void* data);
    // Delivers to the handlers of message->id in order until one sets `stop`. A post
    // from inside a handler delivers at once, with the list as it is.
    void postMessage(GameMessage* message);

    // Empties the handler list and the queue at once (an entity or scene being torn
    // down). During a delivery the remaining handlers are skipped.
    void clearAllHandlers();
    // Applies the queued requests in the order they were made. Does nothing
    // while a message is being delivered.
    void updateHandlers();

    // Immediate list edits behind updateHandlers. During a delivery they are queued
    // instead, since the list is being walked.
    void forceAddHandler(const void* target, int id, Callback fn, int priority);
    void forceRemoveHandler(const void* target, int id);

    std::size_t getHandlerCount() const { return _handlers ? _handlers->size() : 0; }
    std::size_t getPendingCount() const { return _pending ? _pending->size() : 0; }
    int getDispatchDepth() const { return _dispatchDepth; }

private:
    class DispatchScope;

    void createLists();
    void queueRequest(bool isRemove, const void* target, int id, Callback callback, int priority);
    // First index of the run of handlers of `id` (the list is always sorted).
    std::size_t findFirstOfId(int id) const;
    void purgeClearedHandlers();

    int _dispatchDepth = 0;
    std::unique_ptr<std::vector<HandlerData>> _handlers;
    std::unique_ptr<std::vector<HandlerData>> _pending;
    bool _clearedDuringDispatch = false;
};

} // namespace pw
