// The registry of component makers the trigger recipes ask for by name.
#include "world/TriggerComponentSeams.h"

#include <utility>

namespace pw {

std::map<std::string, TriggerComponentSeams::Maker>& TriggerComponentSeams::getMakers()
{
    static std::map<std::string, Maker> makers;
    return makers;
}

void TriggerComponentSeams::registerMaker(const std::string& name, Maker maker)
{
    if (!maker) {
        unregisterMaker(name);
        return;
    }
    getMakers()[name] = std::move(maker);
}

void TriggerComponentSeams::unregisterMaker(const std::string& name)
{
    getMakers().erase(name);
}

bool TriggerComponentSeams::hasMaker(const std::string& name)
{
    return getMakers().count(name) != 0;
}

CompBase* TriggerComponentSeams::makeComponent(const std::string& name, Unit* unit, const GameDataPtr& data, int arg)
{
    if (!unit) return nullptr;
    auto found = getMakers().find(name);
    if (found == getMakers().end()) return nullptr;
    // A copy: a maker may register or remove makers while it runs.
    Maker maker = found->second;
    return maker(unit, data, arg);
}

} // namespace pw
