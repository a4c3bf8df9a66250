// Turns one <object> of an object group into the string map the game reads:
// the editor measures y down from the map's top and rotates about the object's
// own origin, the game wants the lower-left corner in y-up map points (see
// docs/engine-tmx-maps.md for the arithmetic).
#pragma once

#include "engine/base/VariantValue.h"

namespace tinyxml2 {
class XMLElement;
}

namespace pw {

class TMXMapInfo;

// The map's size, tile size and tilesets must already be read.
VariantMap readTMXObject(const tinyxml2::XMLElement* object, const TMXMapInfo& map);

} // namespace pw
