// Reading the attribute values and custom properties of TMX elements. The
// file is checked here, at the border: a value that is not wholly a number
// reads as absent, so callers only ever see sane numbers or their defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/VariantValue.h"

namespace tinyxml2 {
class XMLElement;
}

namespace pw {

// Null when the element or the attribute is missing.
std::string_view tmxAttribute(const tinyxml2::XMLElement* element, const char* name);
// Absent when missing or not wholly a number of that kind.
std::optional<int> tmxIntAttribute(const tinyxml2::XMLElement* element, const char* name);
std::optional<double> tmxNumberAttribute(const tinyxml2::XMLElement* element, const char* name);

// Plain decimal digits only, at most 4294967295.
bool parseTMXUint32(std::string_view text, std::uint32_t& out);
// A finite decimal number, the whole text.
bool parseTMXNumber(std::string_view text, double& out);
// The shortest plain decimal text that reads back to the value ("100", "0.5");
// never an exponent, which the game's number readers would cut short.
std::string formatTMXNumber(double value);

// Adds the <properties> of the element to out, each as its text; later names
// replace earlier ones. Booleans the editor writes "true"/"false" become
// "1"/"0", the way our data files write them.
void readTMXProperties(const tinyxml2::XMLElement* owner, VariantMap& out);

} // namespace pw
