#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace pw {

// Throughout: the bookkeeping is settled before an action is stopped or released,
// because a release can run destructors (a callback's captured node, a node whose
// destructor removes its own actions) that call back into this manager.

ActionManager::~ActionManager()
{
    auto targets = std::move(_targets);
    _targets.clear();
    _order.clear();
    _holes = 0;
    for (auto& [target, entry] : targets) {
        for (Action* action : entry->actions) {
            if (action) action->release();
        }
    }
}

ActionManager::TargetActions* ActionManager::find(const Node* target) const
{
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : it->second.get();
}

ActionManager::TargetActions& ActionManager::obtain(Node* target)
{
    std::unique_ptr<TargetActions>& slot = _targets[target];
    if (!slot) {
        slot = std::make_unique<TargetActions>();
        slot->target = target;
    }
    return *slot;
}

// ---- adding -----------------------------------------------------------------------

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) {
        logWarning("ActionManager::addAction: null action or target");
        return;
    }
    if (action->isRunning()) {
        logWarning("ActionManager::addAction: the action is already running; run a clone of it");
        return;
    }
    TargetActions& entry = obtain(target);
    entry.paused = entry.paused || paused;
    if (!entry.listed) list(entry);
    action->retain();
    entry.actions.push_back(action);
    action->startWithTarget(target);
}

// ---- removing ---------------------------------------------------------------------

void ActionManager::detachAt(TargetActions& entry, std::size_t index)
{
    Action* action = entry.actions[index];
    if (_updating) {
        entry.actions[index] = nullptr;
        _needsCompact = true;
    } else {
        entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
        unlistIfEmpty(entry);
    }
    action->stop();
    action->release();
}

void ActionManager::list(TargetActions& entry)
{
    entry.listed = true;
    entry.slot = _order.size();
    _order.push_back(&entry);
}

void ActionManager::unlist(TargetActions& entry)
{
    entry.listed = false;
    if (entry.slot < _order.size() && _order[entry.slot] == &entry) {
        _order[entry.slot] = nullptr;
        ++_holes;
    }
    // During an update the slots must stay where they are; compact() closes them.
    if (!_updating && _holes > 16 && _holes * 2 > _order.size()) closeHoles();
}

void ActionManager::closeHoles()
{
    std::size_t kept = 0;
    for (TargetActions* entry : _order) {
        if (!entry) continue;
        entry->slot = kept;
        _order[kept++] = entry;
    }
    _order.resize(kept);
    _holes = 0;
}

void ActionManager::unlistIfEmpty(TargetActions& entry)
{
    if (!entry.actions.empty() || !entry.listed) return;
    unlist(entry);
    if (!entry.paused) _targets.erase(entry.target);
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    TargetActions* entry = find(action->getOriginalTarget());
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    detachAt(*entry, static_cast<std::size_t>(it - entry->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (tag == Action::kInvalidTag) {
        logWarning("ActionManager::removeActionByTag: invalid tag");
        return;
    }
    TargetActions* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            detachAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    if (tag == Action::kInvalidTag) {
        logWarning("ActionManager::removeAllActionsByTag: invalid tag");
        return;
    }
    // Search afresh after each removal: the release may have changed the lists.
    for (;;) {
        TargetActions* entry = find(target);
        if (!entry) return;
        auto it = std::find_if(entry->actions.begin(), entry->actions.end(),
                               [tag](const Action* a) { return a && a->getTag() == tag; });
        if (it == entry->actions.end()) return;
        detachAt(*entry, static_cast<std::size_t>(it - entry->actions.begin()));
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    forgetTarget(target);
}

void ActionManager::forgetTarget(const Node* target)
{
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    std::unique_ptr<TargetActions> entry = std::move(it->second);
    _targets.erase(it);
    TargetActions* forgotten = entry.get();
    if (_updating && forgotten->listed) {
        // The update may be stepping this very entry: keep it, empty, until the
        // update is over. A new action on the target gets a new entry.
        forgotten->target = nullptr;
        _forgotten.push_back(std::move(entry));
        _needsCompact = true;
    } else if (forgotten->listed) {
        unlist(*forgotten);
    }
    for (Action*& slot : forgotten->actions) {
        Action* action = std::exchange(slot, nullptr);
        if (!action) continue;
        action->stop();
        action->release();
    }
    // `entry` (when not kept for the update) frees the record here.
}

void ActionManager::removeAllActions()
{
    while (!_targets.empty()) forgetTarget(_targets.begin()->first);
}

// ---- queries -------------------------------------------------------------------------

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (tag == Action::kInvalidTag) {
        logWarning("ActionManager::getActionByTag: invalid tag");
        return nullptr;
    }
    const TargetActions* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const TargetActions* entry = find(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](const Action* a) { return a != nullptr; }));
}

// ---- pausing -------------------------------------------------------------------------------

void ActionManager::pauseTarget(Node* target)
{
    if (target) obtain(target).paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    TargetActions* entry = find(target);
    if (!entry) return;
    entry->paused = false;
    // A record kept only for its pause is no longer needed.
    if (!entry->listed) _targets.erase(target);
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    const TargetActions* entry = find(target);
    return entry && entry->paused;
}

std::vector<RefPtr<Node>> ActionManager::pauseAllRunningActions()
{
    std::vector<RefPtr<Node>> paused;
    for (TargetActions* entry : _order) {
        if (!entry || !entry->target || entry->paused) continue;
        bool hasActions = std::any_of(entry->actions.begin(), entry->actions.end(),
                                      [](const Action* a) { return a != nullptr; });
        if (!hasActions) continue;
        entry->paused = true;
        paused.emplace_back(entry->target);
    }
    return paused;
}

void ActionManager::resumeTargets(const std::vector<RefPtr<Node>>& targets)
{
    for (const RefPtr<Node>& target : targets) resumeTarget(target.get());
}

void ActionManager::resumeTargets(const std::vector<Node*>& targets)
{
    for (Node* target : targets) resumeTarget(target);
}

// ---- the step ---------------------------------------------------------------------------------

void ActionManager::update(float dt)
{
    if (_updating) {
        logWarning("ActionManager::update: called from inside an update; ignored");
        return;
    }
    _updating = true;
    // Only what is there now steps now: targets and actions added by callbacks
    // during this update get their first step in the next one.
    const std::size_t targetCount = _order.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        if (_order[i]) _order[i]->steppable = _order[i]->actions.size();
    }

    for (std::size_t i = 0; i < targetCount; ++i) {
        // Entries stay where they are during the update; only their contents change.
        TargetActions* entry = _order[i];
        if (!entry || !entry->target || entry->paused) continue;
        Node* target = entry->target;
        target->retain(); // a callback may remove and release the node being stepped
        for (std::size_t j = 0; j < entry->steppable; ++j) {
            Action* action = entry->actions[j];
            if (!action) continue;
            action->retain();
            action->step(dt);
            // The step may have removed this action, or all of the target's.
            if (entry->actions[j] == action && action->isDone()) {
                entry->actions[j] = nullptr;
                _needsCompact = true;
                action->stop();
                action->release();
            }
            action->release();
            if (!entry->target || entry->paused) break;
        }
        target->release();
    }

    _updating = false;
    compact();
}

void ActionManager::compact()
{
    if (!_needsCompact) {
        if (_holes > 16 && _holes * 2 > _order.size()) closeHoles();
        return;
    }
    _needsCompact = false;
    std::size_t kept = 0;
    for (TargetActions* entry : _order) {
        if (!entry) continue;
        std::erase(entry->actions, nullptr);
        if (entry->target && !entry->actions.empty()) {
            entry->slot = kept;
            _order[kept++] = entry;
            continue;
        }
        entry->listed = false;
        // A paused target keeps its record (and its pause) without actions.
        if (entry->target && !entry->paused) _targets.erase(entry->target);
    }
    _order.resize(kept);
    _holes = 0;
    _forgotten.clear();
}

} // namespace pw
