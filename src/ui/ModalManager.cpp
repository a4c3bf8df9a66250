// The modal stack and its input hooks. Reactions walk a snapshot of the stack
// that holds a reference to each node: a handler may open, close or destroy
// dialogs (its own included) while the walk goes on.
#include "ui/ModalManager.h"

#include <algorithm>

#include "app/AppController.h"
#include "engine/core/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "framework/MessageId.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManager.h"
#include "ui/ModalNode.h"

namespace pw {

std::vector<RefPtr<ModalNode>>& ModalManager::s_modalStack = *new std::vector<RefPtr<ModalNode>>();
ControllerEventData* ModalManager::s_controlData = nullptr;
RefPtr<EventListenerKeyboard> ModalManager::s_swallowKeyListener;
bool ModalManager::s_controlEnterSeen = false;
bool ModalManager::s_enterFromControl = false;

namespace {

// The subscriber identity of the manager on the controller manager's center.
const int kSubscriberTag = 0;

int reactCodeForKey(KeyCode code)
{
    switch (code) {
    case KeyCode::KEY_BACK:
        return ModalNode::ReactCode::Close;
    // Desktop keyboards send the main Return key where a phone has none.
    case KeyCode::KEY_KP_ENTER:
    case KeyCode::KEY_ENTER:
        return ModalNode::ReactCode::Enter;
    default:
        return 0;
    }
}

} // namespace

void ModalManager::registerModalNode(ModalNode* node)
{
    if (node) s_modalStack.emplace_back(node);
}

void ModalManager::unregisterModalNode(ModalNode* node)
{
    auto found = std::find(s_modalStack.begin(), s_modalStack.end(), node);
    if (found == s_modalStack.end()) return;
    // Moved out first: the release may run the node's destructor, which must
    // see a consistent stack.
    RefPtr<ModalNode> dropped = std::move(*found);
    s_modalStack.erase(found);
}

bool ModalManager::isOnStack(const ModalNode* node)
{
    return std::any_of(s_modalStack.begin(), s_modalStack.end(),
                       [node](const RefPtr<ModalNode>& entry) { return entry.get() == node; });
}

ModalNode* ModalManager::getCurrentModal()
{
    for (auto it = s_modalStack.rbegin(); it != s_modalStack.rend(); ++it) {
        if ((*it)->isSwallow()) return it->get();
    }
    return nullptr;
}

bool ModalManager::onModalReact(int code)
{
    const std::vector<RefPtr<ModalNode>> snapshot = s_modalStack;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        ModalNode* node = it->get();
        // A node that an earlier handler took off the stack has closed: it hears nothing more.
        if (!isOnStack(node)) continue;
        node->onReact(code);
        if (node->isSwallow()) return true;
    }
    return false;
}

void ModalManager::lazyLoadModalListener()
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!s_swallowKeyListener) {
        EventListenerKeyboard* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [](KeyCode code, Event* event) {
            // The control event of this very press, if any, came just before it.
            s_enterFromControl = reactCodeForKey(code) == ModalNode::ReactCode::Enter && s_controlEnterSeen;
            s_controlEnterSeen = false;
            if (getCurrentModal() && event) event->stopPropagation();
        };
        listener->onKeyReleased = [](KeyCode code, Event* event) {
            int reaction = reactCodeForKey(code);
            // Answered already when it went down, as the pad's Enter: once is enough
            // (a second answer would reach the dialog the first one opened).
            if (reaction == ModalNode::ReactCode::Enter && s_enterFromControl) {
                s_enterFromControl = false;
                reaction = 0;
            }
            if (onModalReact(reaction) && event) event->stopPropagation();
        };
        s_swallowKeyListener = listener;
    }
    // The director's reset drops every listener; the one listener comes back then.
    if (!s_swallowKeyListener->isRegistered()) {
        dispatcher->addEventListenerWithFixedPriority(s_swallowKeyListener.get(), kListenerPriority);
    }

    ControllerManager* manager = getControllerManager();
    if (!manager) return;
    manager->getMessageCenter()->subscribeMessage(
        &kSubscriberTag, MessageId::ControlEvent,
        [](GameMessage* message) {
            // Restored rather than cleared: a handler may post another control event.
            ControllerEventData* outer = s_controlData;
            s_controlData = message->getData<ControllerEventData>();
            if (s_controlData && s_controlData->getKey() == ControllerKey::Enter &&
                s_controlData->getType() == ControllerEventType::Pressed) {
                s_controlEnterSeen = true;
            }
            if (onModalReact(ModalNode::ReactCode::Control)) message->stop = true;
            s_controlData = outer;
        },
        kListenerPriority);
}

ControllerManager* ModalManager::getControllerManager()
{
    if (auto* manager = dynamic_cast<ControllerManager*>(AppController::getInstance()->getControllerManager())) {
        return manager;
    }
    // Leaked like the controller: dialogs may leave their scenes at exit.
    static ControllerManager* const fallback = ControllerManager::create();
    return fallback;
}

} // namespace pw
