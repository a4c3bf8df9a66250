// Validation of a catalogue document before it ships: entity records carry a
// unique "entityID" of the pattern the code builds, tables have the shapes the
// readers expect, and asset names stay inside the assets. Used by the pwdata tool.
#pragma once

#include <string>
#include <vector>

#include <json/value.h>

namespace pw {

class CatalogueCheck {
public:
    // One message per problem, each naming the place ("trigger[3]
    // \"trigger_raft\": ..."); empty when the catalogue is clean.
    static std::vector<std::string> check(const Json::Value& root);
};

} // namespace pw
