// Where the behaviour components a trigger recipe names, but that are built
// later, plug in: a later component registers its maker under its class name
// ("RaftComp", "GlassComp", ...) and every recipe that names it starts getting it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "data/GameData.h"

namespace pw {

class CompBase;
class Unit;

class TriggerComponentSeams {
public:
    // Makes the component and attaches it to `unit` (components differ in their
    // owner type, so only the maker can add it), returning it or null. `arg` is
    // the one number a few take: a blend type, a shield type, a twin's entity id.
    using Maker = std::function<CompBase*(Unit* unit, const GameDataPtr& data, int arg)>;

    // A second registration under one name replaces the first; an empty maker
    // removes the name.
    static void registerMaker(const std::string& name, Maker maker);
    static void unregisterMaker(const std::string& name);
    static bool hasMaker(const std::string& name);
    // The attached component, or null while no maker is registered.
    static CompBase* makeComponent(const std::string& name, Unit* unit, const GameDataPtr& data, int arg = 0);

private:
    static std::map<std::string, Maker>& getMakers();
};

} // namespace pw
