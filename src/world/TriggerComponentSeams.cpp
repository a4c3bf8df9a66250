// The registry of component makers the trigger recipes ask for by name.
#include "world/TriggerComponentSeams.h"

#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "world/Unit.h"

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
    if (found == getMakers().end()) {
        // Once per recipe and component, so that a designer learns which
        // puzzle object goes without its behaviour, without a line per unit.
        const GameDataPtr& record = data ? data : unit->getData();
        const std::string recipe = record ? record->getString("name", "") : std::string();
        static std::set<std::pair<std::string, std::string>> s_reported;
        if (s_reported.emplace(recipe, name).second) {
            logWarning("recipe \"" + recipe + "\" names the component " + name +
                       ", which is not registered; the unit goes without it");
        }
        return nullptr;
    }
    // A copy: a maker may register or remove makers while it runs.
    Maker maker = found->second;
    return maker(unit, data, arg);
}

} // namespace pw
