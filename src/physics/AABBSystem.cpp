// Ending overlaps, starting new ones, then telling both owners. Handlers may
// add and remove boxes and destroy entities while the messages go out, so the
// messages carry owner ids and nothing walks a list that a handler can change.
#include "physics/AABBSystem.h"

#include <algorithm>
#include <utility>

#include "framework/MessageId.h"
#include "physics/AABBComp.h"
#include "world/GameEntity.h"
#include "world/World.h"

namespace pw {

namespace {

bool isPair(const AABBContact& contact, const AABBComp* a, const AABBComp* b)
{
    return (contact.first == a && contact.second == b) || (contact.first == b && contact.second == a);
}

bool isAlive(int id, const GameEntity* entity)
{
    return entity != nullptr && GameEntity::getEntityByID(id) == entity;
}

void post(GameEntity* receiver, std::uint8_t state, GameEntity* other)
{
    MessageDataAABBCollide data;
    data.state = state;
    data.entity = receiver;
    data.other = other;
    receiver->postMessage(MessageId::AABBCollide, &data);
}

} // namespace

AABBSystem* AABBSystem::create()
{
    auto* system = new AABBSystem();
    if (!system->init()) {
        delete system;
        return nullptr;
    }
    return system;
}

AABBSystem::~AABBSystem()
{
    detachAll();
}

void AABBSystem::onCompEnter()
{
    if (World* world = getOwner()) world->bindAABBSystem(this);
}

void AABBSystem::onCompExit()
{
    World* world = getOwner();
    if (world && world->getAABBSystem() == this) world->bindAABBSystem(nullptr);
    detachAll();
}

void AABBSystem::detachAll()
{
    for (AABBComp* comp : _aabbs) comp->_system = nullptr;
    _aabbs.clear();
    _contacts.clear();
    _pendingMessages.clear();
}

void AABBSystem::addAABB(AABBComp* comp)
{
    if (comp == nullptr || std::find(_aabbs.begin(), _aabbs.end(), comp) != _aabbs.end()) return;
    _aabbs.push_back(comp);
    comp->_system = this;
}

void AABBSystem::removeAABB(AABBComp* comp)
{
    if (comp == nullptr) return;
    _aabbs.erase(std::remove(_aabbs.begin(), _aabbs.end(), comp), _aabbs.end());
    if (comp->_system == this) comp->_system = nullptr;

    // The box may be freed right after this call: take what the partners need now.
    GameEntity* removedOwner = comp->getOwner();
    int removedID = removedOwner ? removedOwner->getEntityID() : -1;
    std::vector<std::pair<GameEntity*, int>> partners;
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        if (it->first != comp && it->second != comp) {
            ++it;
            continue;
        }
        const AABBComp* partner = it->first == comp ? it->second : it->first;
        if (_delivering) {
            // Behind any begin of this pair still waiting, so the partner hears
            // begin before end.
            queueMessage(MessageDataAABBCollide::kEnd, partner, comp, true);
        } else if (GameEntity* owner = partner->getOwner()) {
            partners.emplace_back(owner, owner->getEntityID());
        }
        it = _contacts.erase(it);
    }
    for (const auto& [owner, id] : partners) {
        if (!isAlive(id, owner)) continue;
        post(owner, MessageDataAABBCollide::kEnd, isAlive(removedID, removedOwner) ? removedOwner : nullptr);
    }
}

bool AABBSystem::hasContact(const AABBComp* a, const AABBComp* b) const
{
    return std::any_of(_contacts.begin(), _contacts.end(),
                       [a, b](const AABBContact& contact) { return isPair(contact, a, b); });
}

std::vector<AABBContact> AABBSystem::findContacts(const AABBComp* a, const AABBComp* b) const
{
    std::vector<AABBContact> found;
    for (const AABBContact& contact : _contacts) {
        if (isPair(contact, a, b)) found.push_back(contact);
    }
    return found;
}

void AABBSystem::queueMessage(std::uint8_t state, const AABBComp* first, const AABBComp* second, bool firstOnly)
{
    PendingMessage message;
    message.state = state;
    message.first = first->getOwner();
    message.second = second->getOwner();
    message.firstID = message.first ? message.first->getEntityID() : -1;
    message.secondID = message.second ? message.second->getEntityID() : -1;
    message.firstOnly = firstOnly;
    _pendingMessages.push_back(message);
}

void AABBSystem::onCompUpdate(float /*dt*/)
{
    if (_updating) return;
    _updating = true;

    // Ends first: a pair that separates and touches again next frame is
    // reported as two overlaps, never as one that went on.
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        if (it->first->getAABB().intersectsRect(it->second->getAABB())) {
            ++it;
            continue;
        }
        queueMessage(MessageDataAABBCollide::kEnd, it->first, it->second, false);
        it = _contacts.erase(it);
    }

    // No handler runs until delivery, so the boxes cannot move before then.
    _boxes.clear();
    for (const AABBComp* comp : _aabbs) _boxes.push_back(comp->getAABB());
    for (std::size_t i = 0; i < _aabbs.size(); ++i) {
        for (std::size_t j = 0; j < _aabbs.size(); ++j) {
            if (i == j || !_boxes[i].intersectsRect(_boxes[j])) continue;
            if (hasContact(_aabbs[i], _aabbs[j])) continue;
            _contacts.push_back(AABBContact{_aabbs[i], _aabbs[j]});
            queueMessage(MessageDataAABBCollide::kBegin, _aabbs[i], _aabbs[j], false);
        }
    }

    deliverMessages();
    _updating = false;
}

void AABBSystem::deliverMessages()
{
    _delivering = true;
    // By index and by copy: a box removed during delivery appends its ends.
    for (std::size_t i = 0; i < _pendingMessages.size(); ++i) {
        const PendingMessage message = _pendingMessages[i];
        bool isEnd = message.state == MessageDataAABBCollide::kEnd;
        // A begin about an entity that is gone is news to no one; an end still
        // is, with no other to name.
        if (isAlive(message.firstID, message.first)) {
            bool otherAlive = isAlive(message.secondID, message.second);
            if (otherAlive || isEnd) post(message.first, message.state, otherAlive ? message.second : nullptr);
        }
        if (message.firstOnly) continue;
        if (isAlive(message.secondID, message.second)) {
            bool otherAlive = isAlive(message.firstID, message.first);
            if (otherAlive || isEnd) post(message.second, message.state, otherAlive ? message.first : nullptr);
        }
    }
    _pendingMessages.clear();
    _delivering = false;
}

} // namespace pw
