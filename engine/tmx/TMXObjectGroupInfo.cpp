/*
 * Finds an object by a linear search through the group's list; a miss returns one shared constant
 * map, so the reference stays valid.
 */
#include "engine/tmx/TMXObjectGroupInfo.h"

namespace pw {
namespace {
const VariantMap kNoObject;
} // namespace

const VariantMap& TMXObjectGroupInfo::getObject(std::string_view name) const
{
    for (const VariantValue& object : _objects) {
        const VariantMap& properties = object.asValueMap();
        auto it = properties.find("name");
        if (it != properties.end() && it->second.asString() == name) return properties;
    }
    return kNoObject;
}

} // namespace pw
