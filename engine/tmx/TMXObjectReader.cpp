#include "engine/tmx/TMXObjectReader.h"

#include <cmath>

#include <tinyxml2.h>

#include "engine/tmx/TMXAttributes.h"
#include "engine/tmx/TMXMapInfo.h"

namespace pw {
namespace {

// Exact at multiples of 90 degrees, so that a quarter-turned box lands on
// whole points instead of 167.99999999999997.
void sinCosOfDegrees(double degrees, double& s, double& c)
{
    const double turns = degrees / 90.0;
    if (turns == std::floor(turns) && std::fabs(turns) < 1e9) {
        static constexpr double kSin[4] = {0.0, 1.0, 0.0, -1.0};
        static constexpr double kCos[4] = {1.0, 0.0, -1.0, 0.0};
        const auto quadrant = static_cast<int>(std::fmod(std::fmod(turns, 4.0) + 4.0, 4.0));
        s = kSin[quadrant];
        c = kCos[quadrant];
        return;
    }
    const double radians = degrees * 3.14159265358979323846 / 180.0;
    s = std::sin(radians);
    c = std::cos(radians);
}

void putText(VariantMap& out, const char* key, std::string_view text)
{
    if (!text.empty()) out[key] = VariantValue(std::string(text));
}

} // namespace

VariantMap readTMXObject(const tinyxml2::XMLElement* object, const TMXMapInfo& map)
{
    VariantMap out;
    const double mapHeight =
        static_cast<double>(map.getMapSize().height) * static_cast<double>(map.getTileSize().height);
    const double x = tmxNumberAttribute(object, "x").value_or(0.0);
    const double y = tmxNumberAttribute(object, "y").value_or(0.0);
    const double rotation = tmxNumberAttribute(object, "rotation").value_or(0.0);
    std::optional<double> width = tmxNumberAttribute(object, "width");
    std::optional<double> height = tmxNumberAttribute(object, "height");

    std::uint32_t rawGid = 0;
    const bool isTile = parseTMXUint32(tmxAttribute(object, "gid"), rawGid) && tmxGidOf(rawGid) != 0;
    double lowerLeftX = x;
    double lowerLeftY = 0.0;
    if (isTile) {
        // A tile object's origin is its bottom-left corner and it turns about
        // it, so that corner is the lower-left one whatever the rotation.
        if (!width || !height) {
            const TMXTilesetInfo* tileset = map.getTilesetForGID(tmxGidOf(rawGid));
            const Size size = tileset ? tileset->getTileSizeForGID(tmxGidOf(rawGid)) : Size::ZERO;
            if (!width) width = size.width;
            if (!height) height = size.height;
        }
        lowerLeftY = mapHeight - y;
        out["gid"] = VariantValue(std::to_string(rawGid));
    } else {
        // Any other shape's origin is its top-left corner. Turned clockwise by
        // r about it, the corner that was lower-left moves to
        // (x - h sin r, y + h cos r) in the editor's y-down space; the game
        // adds the clockwise-turned half size to that corner to find the centre.
        double s = 0.0;
        double c = 1.0;
        sinCosOfDegrees(rotation, s, c);
        const double h = height.value_or(0.0);
        lowerLeftX = x - h * s;
        lowerLeftY = mapHeight - (y + h * c);
    }

    out["x"] = VariantValue(formatTMXNumber(lowerLeftX));
    out["y"] = VariantValue(formatTMXNumber(lowerLeftY));
    out["width"] = VariantValue(formatTMXNumber(width.value_or(0.0)));
    out["height"] = VariantValue(formatTMXNumber(height.value_or(0.0)));
    out["rotation"] = VariantValue(formatTMXNumber(rotation));
    putText(out, "id", tmxAttribute(object, "id"));
    putText(out, "name", tmxAttribute(object, "name"));
    // Newer editors write the type as "class".
    putText(out, "type", tmxAttribute(object, "class"));
    putText(out, "type", tmxAttribute(object, "type"));
    putText(out, "visible", tmxAttribute(object, "visible"));
    for (const char* shape : {"polygon", "polyline"}) {
        if (const tinyxml2::XMLElement* points = object->FirstChildElement(shape)) {
            putText(out, "points", tmxAttribute(points, "points"));
        }
    }
    // Designer properties come last and win over the attributes of the same name.
    readTMXProperties(object, out);
    return out;
}

} // namespace pw
