// The list of entities a layer or the terrain owns: in adding order, found by id,
// updated each frame and removed safely. While an update pass runs, removals are
// queued and done after it, so no entity is freed under the pass.
#pragma once

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "world/Universe.h"

namespace pw {

template <typename T>
class EntityContainer {
public:
    explicit EntityContainer(bool retainEntities = true, bool deferRemoval = false)
        : _retainEntities(retainEntities), _deferRemoval(deferRemoval)
    {
    }
    EntityContainer(const EntityContainer&) = delete;
    EntityContainer& operator=(const EntityContainer&) = delete;

    // Nothing when an entity of that id is already here.
    virtual void addEntity(T* entity)
    {
        if (!entity || _entitiesByID.count(entity->getEntityID())) return;
        _allEntities.push_back(entity);
        if (_retainEntities) retainOf(entity);
        _entitiesByID[entity->getEntityID()] = entity;
        entity->onEntityCreate();
    }

    virtual void removeEntity(T* entity)
    {
        if (!entity) return;
        if (_deferRemoval || _updating > 0) {
            if (std::find(_pendingRemoval.begin(), _pendingRemoval.end(), entity) == _pendingRemoval.end())
                _pendingRemoval.push_back(entity);
            return;
        }
        forceRemoveEntity(entity);
    }

    // Releases every entity without its destroy hook.
    virtual void clearAllEntities()
    {
        std::vector<T*> entities;
        entities.swap(_allEntities);
        _entitiesByID.clear();
        _pendingRemoval.clear();
        for (T* entity : entities) dispose(entity);
    }

    virtual void updateAllEntities(float dt)
    {
        if (Universe::getInstance()->getPaused()) return;
        ++_updating;
        // Entities added during the pass wait for the next frame.
        const std::size_t count = _allEntities.size();
        for (std::size_t i = 0; i < count && i < _allEntities.size(); ++i) {
            T* entity = _allEntities[i];
            if (!isPending(entity)) entity->onEntityUpdate(dt);
        }
        --_updating;
        if (_updating == 0) flushPendingRemovals();
    }

    virtual T* getEntity(int id) const
    {
        auto found = _entitiesByID.find(id);
        return found == _entitiesByID.end() ? nullptr : found->second;
    }

    virtual std::vector<T*> getAllEntities() const { return _allEntities; }

    virtual ~EntityContainer() { clearAllEntities(); }

    virtual void forceRemoveEntity(T* entity)
    {
        auto found = _entitiesByID.find(entity->getEntityID());
        if (found == _entitiesByID.end() || found->second != entity) return;
        entity->onEntityDestroy();
        _entitiesByID.erase(entity->getEntityID());
        auto at = std::find(_allEntities.begin(), _allEntities.end(), entity);
        if (at != _allEntities.end()) _allEntities.erase(at);
        dispose(entity);
    }

    std::size_t getEntityCount() const { return _allEntities.size(); }
    bool getIsUpdatingEntities() const { return _updating > 0; }

protected:
    // Last queued first, as the pass queued them.
    void flushPendingRemovals()
    {
        while (!_pendingRemoval.empty()) {
            T* entity = _pendingRemoval.back();
            _pendingRemoval.pop_back();
            forceRemoveEntity(entity);
        }
    }

private:
    bool isPending(T* entity) const
    {
        return !_pendingRemoval.empty() &&
               std::find(_pendingRemoval.begin(), _pendingRemoval.end(), entity) != _pendingRemoval.end();
    }

    static void retainOf(T* entity)
    {
        if constexpr (std::is_base_of_v<Ref, T>) static_cast<Ref*>(entity)->retain();
    }

    void dispose(T* entity)
    {
        // A container that does not retain adopts the reference it was given.
        if constexpr (std::is_base_of_v<Ref, T>) {
            static_cast<Ref*>(entity)->release();
        } else {
            delete entity;
        }
    }

    bool _retainEntities;
    bool _deferRemoval;
    int _updating = 0;
    std::vector<T*> _allEntities;
    std::vector<T*> _pendingRemoval;
    std::unordered_map<int, T*> _entitiesByID;
};

} // namespace pw
