// The world's box-overlap detector: compares every registered box with every
// other once per frame and tells both owners, by AABBCollide messages, when a
// pair starts or stops overlapping (touching edges count). Ends before begins.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Rect.h"
#include "framework/Comp.h"
#include "physics/MessageDataAABBCollide.h"

namespace pw {

class AABBComp;
class GameEntity;
class World;

struct AABBContact {
    AABBComp* first = nullptr;
    AABBComp* second = nullptr;
};

// A plain component: the world's container owns and deletes it.
class AABBSystem : public Comp<World> {
    PW_COMP_RTTI(Comp<World>)

public:
    static AABBSystem* create();
    bool init() { return true; }

    ~AABBSystem() override;

    void onCompEnter() override;
    void onCompUpdate(float dt) override;
    void onCompExit() override;

    // Appends; a box already registered is not added twice.
    void addAABB(AABBComp* comp);
    // Removes the box and drops its pairs; each partner still registered gets
    // an end message (state 0, partner's owner, the removed box's owner).
    void removeAABB(AABBComp* comp);

    bool hasContact(const AABBComp* a, const AABBComp* b) const;
    std::vector<AABBContact> findContacts(const AABBComp* a, const AABBComp* b) const;
    const std::vector<AABBComp*>& getAABBs() const { return _aabbs; }
    const std::vector<AABBContact>& getContacts() const { return _contacts; }

    bool getDebugEnable() const { return _debugEnable; }
    void setDebugEnable(bool enable) { _debugEnable = enable; }

private:
    // Owners are kept with their ids: a handler may destroy an entity whose
    // message is still waiting, and only the registry can tell.
    struct PendingMessage {
        std::uint8_t state = MessageDataAABBCollide::kBegin;
        GameEntity* first = nullptr;
        GameEntity* second = nullptr;
        int firstID = -1;
        int secondID = -1;
        // An end for a box removed during delivery: only its partner is told.
        bool firstOnly = false;
    };

    void queueMessage(std::uint8_t state, const AABBComp* first, const AABBComp* second, bool firstOnly);
    void deliverMessages();
    void detachAll();

    std::vector<AABBComp*> _aabbs;
    std::vector<AABBContact> _contacts;
    std::vector<PendingMessage> _pendingMessages;
    // This frame's boxes, by registration index; reused every frame.
    std::vector<Rect> _boxes;
    bool _updating = false;
    bool _delivering = false;
    bool _debugEnable = false;
};

} // namespace pw
