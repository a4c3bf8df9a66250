/*
 * Describes a unit by the name and coordinates in its record, not by its live position.
 */
#include "components/ObjectDescription.h"

#include <cmath>
#include <cstdio>

#include "world/Unit.h"

namespace pw {

std::string describeObject(const Unit* unit)
{
    if (!unit || !unit->getData()) return "an object";
    const GameDataPtr& data = unit->getData();
    auto number = [](float value) {
        if (!std::isfinite(value)) return std::string("?");
        char text[32];
        // Rounds to a whole number, so 639.6 prints as 640; longer text is cut to 31 characters.
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return std::string(text);
    };
    return "\"" + data->getString("name", "") + "\" at (" + number(data->getFloat("x", 0.0f)) + ", " +
           number(data->getFloat("y", 0.0f)) + ")";
}

} // namespace pw
