// The message bus: priority order, replacing and stopping handlers, and what a
// handler may do to the list while a message is being delivered to it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/MessageCenter.h"
#include "framework/MessageId.h"

using pw::GameMessage;
using pw::MessageCenter;
namespace MessageId = pw::MessageId;

namespace {

using Log = std::vector<std::string>;

// Subscribers are told apart by address; an array of them, lower addresses first.
struct Listeners {
    // The bytes are never read; they only provide four distinct addresses in a known order.
    char at[4] = {};
    const void* operator[](int i) const { return &at[i]; }
};

// The callback holds the log by reference, so the log must live as long as messages are posted.
// The label is copied.
MessageCenter::Callback logAs(Log& log, std::string label)
{
    return [&log, label](GameMessage*) { log.push_back(label); };
}

} // namespace

TEST(MessageCenter, HandlersRunByPriorityThenInTheOrderTheySubscribed)
{
    MessageCenter center;
    Listeners who;
    Log log;
    // Equal priorities keep the order of subscription, whatever the
    // subscribers' addresses (which differ from one run to the next).
    center.subscribeMessage(who[3], MessageId::FlipWorld, logAs(log, "+5"), 5);
    // This subscriber has a higher address than the next one but subscribes first. A list sorted
    // by address within a priority would swap the two.
    center.subscribeMessage(who[2], MessageId::FlipWorld, logAs(log, "0 first"), 0);
    center.subscribeMessage(who[1], MessageId::FlipWorld, logAs(log, "0 second"), 0);
    center.subscribeMessage(who[0], MessageId::FlipWorld, logAs(log, "-5"), -5);
    // The same subscriber may listen to several ids, and posting one id must not reach its handler
    // for another.
    center.subscribeMessage(who[0], MessageId::PauseChanged, logAs(log, "other id"), 0);

    center.postMessage(MessageId::FlipWorld, nullptr);
    EXPECT_EQ(log, (Log{"-5", "0 first", "0 second", "+5"}));
    log.clear();
    // Subscribing again replaces the handler, and it goes last of its priority.
    center.subscribeMessage(who[2], MessageId::FlipWorld, logAs(log, "0 again"), 0);
    center.postMessage(MessageId::FlipWorld, nullptr);
    EXPECT_EQ(log, (Log{"-5", "0 second", "0 again", "+5"}));
    log.clear();
    center.postMessage(MessageId::MapLoadStatusChanged, nullptr); // no handlers: nothing
    EXPECT_TRUE(log.empty());
}

TEST(MessageCenter, DeliversThePayloadAndResubscribingReplacesTheCallback)
{
    MessageCenter center;
    Listeners who;
    Log log;
    center.subscribeMessage(who[0], MessageId::ItemEvent, logAs(log, "first"), 0);
    center.subscribeMessage(who[0], MessageId::ItemEvent, [&](GameMessage* message) {
        // The payload is the pointer given to `postMessage`, untyped until it is read here, so the
        // type asked for must match the one posted. Delivery happens inside the call, which is why
        // a local variable can serve as payload.
        log.push_back("second " + std::to_string(*message->getData<int>()));
    }, 3);
    int value = 42;
    center.postMessage(MessageId::ItemEvent, &value);
    EXPECT_EQ(log, (Log{"second 42"}));
    // Subscriber and id together identify a handler. The second subscription has another priority,
    // 3 instead of 0, and still replaces the first.
    EXPECT_EQ(center.getHandlerCount(), 1u);
}

TEST(MessageCenter, StopKeepsTheMessageFromLaterHandlers)
{
    MessageCenter center;
    Listeners who;
    Log log;
    // A modal dialog listens first and swallows the key.
    center.subscribeMessage(who[0], MessageId::ControlEvent, [&](GameMessage* message) {
        log.push_back("dialog");
        message->stop = true;
    }, -10);
    center.subscribeMessage(who[1], MessageId::ControlEvent, logAs(log, "hero"), -2);
    center.subscribeMessage(who[2], MessageId::ControlEvent, logAs(log, "layer"), -1);
    // The message is built here rather than by the center, so that the stop flag can be read after
    // delivery.
    GameMessage message{MessageId::ControlEvent, nullptr, false};
    center.postMessage(&message);
    EXPECT_EQ(log, (Log{"dialog"}));
    EXPECT_TRUE(message.stop);
}

TEST(MessageCenter, EditsDuringDeliveryTakeEffectAtTheNextPost)
{
    MessageCenter center;
    Listeners who;
    Log log;
    // Both edits are queued while the first post is running. That post still walks the old list,
    // switch then raft; the next one applies the queue first and finds switch and new.
    center.subscribeMessage(who[0], MessageId::SwitchStateChanged, [&](GameMessage*) {
        log.push_back("switch");
        center.unsubscribeMessage(who[2], MessageId::SwitchStateChanged);
        center.subscribeMessage(who[3], MessageId::SwitchStateChanged, logAs(log, "new"), 0);
    }, 0);
    center.subscribeMessage(who[2], MessageId::SwitchStateChanged, logAs(log, "raft"), 1);

    center.postMessage(MessageId::SwitchStateChanged, nullptr);
    EXPECT_EQ(log, (Log{"switch", "raft"})); // removed later in the list, still served now
    log.clear();
    center.postMessage(MessageId::SwitchStateChanged, nullptr);
    EXPECT_EQ(log, (Log{"switch", "new"}));
}

TEST(MessageCenter, NestedPostUsesTheListAsItIs)
{
    MessageCenter center;
    Listeners who;
    Log log;
    center.subscribeMessage(who[0], MessageId::FlipWorld, [&](GameMessage*) {
        log.push_back("flip");
        // Delivery of the outer message is still under way, so this subscription waits, and the
        // nested post reaches only the handler already listed.
        center.subscribeMessage(who[1], MessageId::TipsStateChanged, logAs(log, "late tips"), 0);
        center.postMessage(MessageId::TipsStateChanged, nullptr);
        // The nested post has ended and taken its own level off again; the 1 is the outer post.
        EXPECT_EQ(center.getDispatchDepth(), 1);
    }, 0);
    center.subscribeMessage(who[2], MessageId::TipsStateChanged, logAs(log, "tips"), 1);

    center.postMessage(MessageId::FlipWorld, nullptr);
    EXPECT_EQ(log, (Log{"flip", "tips"}));
    EXPECT_EQ(center.getDispatchDepth(), 0);
    log.clear();
    center.postMessage(MessageId::TipsStateChanged, nullptr);
    // The outermost post applied the waiting subscription, and priority 0 puts it before the 1 of
    // "tips".
    EXPECT_EQ(log, (Log{"late tips", "tips"}));
}

// Requests queued between two posts, for one target; which ids still reach it.
struct QueuedCase {
    const char* name;
    std::function<void(MessageCenter&, const void*, Log&)> requests;
    Log heard;
};

class MessageCenterQueued : public ::testing::TestWithParam<QueuedCase> {};

TEST_P(MessageCenterQueued, RequestsApplyInTheOrderAsked)
{
    MessageCenter center;
    Listeners who;
    Log log;
    center.subscribeMessage(who[0], MessageId::FlipWorld, logAs(log, "flip"), 0);
    center.subscribeMessage(who[0], MessageId::PauseChanged, logAs(log, "pause"), 0);
    center.subscribeMessage(who[1], MessageId::PauseChanged, logAs(log, "other"), 0);
    // This post puts the three subscriptions into the list. The requests of each case then meet
    // handlers already in place, not ones still waiting in the queue.
    center.postMessage(MessageId::PauseChanged, nullptr);
    log.clear();

    GetParam().requests(center, who[0], log);
    center.postMessage(MessageId::FlipWorld, nullptr);
    center.postMessage(MessageId::PauseChanged, nullptr);
    // No handler for this id is set up above, so it is heard only if a case's own subscription
    // wrongly survives.
    center.postMessage(MessageId::Tracking, nullptr);
    EXPECT_EQ(log, GetParam().heard);
}

// The last argument turns each case name into part of the test name, so the names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageCenterQueued,
    ::testing::Values(
        QueuedCase{"UnsubscribeAll",
                   [](MessageCenter& bus, const void* who, Log&) { bus.unsubscribeAllMessages(who); }, {"other"}},
        QueuedCase{"UnsubscribeOneId",
                   [](MessageCenter& bus, const void* who, Log&) { bus.unsubscribeMessage(who, MessageId::FlipWorld); },
                   {"pause", "other"}},
        QueuedCase{"NeverSubscribedId",
                   [](MessageCenter& bus, const void* who, Log&) { bus.unsubscribeMessage(who, MessageId::LightEffect); },
                   {"flip", "pause", "other"}},
        QueuedCase{"SubscribeThenUnsubscribe",
                   [](MessageCenter& bus, const void* who, Log&) {
                       // The callback fails the test if it ever runs: the cancellation that
                       // follows must also reach a subscription that is still queued.
                       bus.subscribeMessage(who, MessageId::Tracking, [](GameMessage*) { ADD_FAILURE(); }, 0);
                       bus.unsubscribeMessage(who, MessageId::Tracking);
                   },
                   {"flip", "pause", "other"}},
        // A listener that dies and a new one at the same address, before the
        // next post: the new one must hear.
        QueuedCase{"UnsubscribeThenSubscribeKeepsTheNewOne",
                   [](MessageCenter& bus, const void* who, Log& heard) {
                       // Removes both "flip" and "pause" of this target. The new subscription
                       // brings back only the first, so the log holds "new flip" and the other
                       // target's "other". Applying all removals after all additions would lose
                       // the new handler.
                       bus.unsubscribeAllMessages(who);
                       bus.subscribeMessage(who, MessageId::FlipWorld, logAs(heard, "new flip"), 0);
                   },
                   {"new flip", "other"}}),
    [](const ::testing::TestParamInfo<QueuedCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(MessageCenter, UnsubscribeOnAFreshCenterQueuesNothing)
{
    MessageCenter center;
    // Only the address is used, as a subscriber that never subscribed.
    int target = 0;
    center.unsubscribeAllMessages(&target);
    center.unsubscribeMessage(&target, MessageId::Tracking);
    center.postMessage(MessageId::Tracking, nullptr);
    EXPECT_EQ(center.getPendingCount(), 0u);
    EXPECT_EQ(center.getHandlerCount(), 0u);
}

TEST(MessageCenter, ClearDuringDeliveryStopsTheRestAndKeepsLaterSubscriptions)
{
    MessageCenter center;
    Listeners who;
    Log log;
    // An entity torn down by one of its own handlers.
    center.subscribeMessage(who[0], MessageId::DetectorChanged, [&](GameMessage*) {
        log.push_back("destination");
        // Clearing in the middle of a delivery marks the handlers as dead but leaves them listed
        // until the delivery ends. The "check point" handler is therefore skipped although it is
        // still in the list.
        center.clearAllHandlers();
        center.subscribeMessage(who[3], MessageId::DetectorChanged, logAs(log, "fresh"), 0);
        // The count of 2 shows that both handlers still exist. Freeing them now would destroy this
        // callback, with the variables it captured, while it is running.
        log.push_back(center.getHandlerCount() == 2 ? "still listed" : "freed too early");
    }, 0);
    center.subscribeMessage(who[1], MessageId::DetectorChanged, logAs(log, "check point"), 1000);

    center.postMessage(MessageId::DetectorChanged, nullptr);
    EXPECT_EQ(log, (Log{"destination", "still listed"}));
    // The two cleared handlers are gone after the delivery. The "fresh" one is still queued and is
    // not counted until the next post applies it.
    EXPECT_EQ(center.getHandlerCount(), 0u);
    log.clear();
    center.postMessage(MessageId::DetectorChanged, nullptr);
    EXPECT_EQ(log, (Log{"fresh"}));
}
