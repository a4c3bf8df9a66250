/*
 * Turns TMX attribute text into checked values and writes numbers back as text. The
 * optional-returning readers fetch through tmxAttribute, where a missing attribute and an empty
 * one both come out as an empty view, and then demand that the parser consume the whole text.
 * Properties take a looser path: they stay text, with only booleans rewritten.
 */
#include "engine/tmx/TMXAttributes.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <tinyxml2.h>

namespace pw {

// The view points into the XML document's own memory, so it must not outlive the element or a
// change to the attribute.
std::string_view tmxAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    if (!element) return {};
    const char* value = element->Attribute(name);
    return value ? std::string_view(value) : std::string_view();
}

std::optional<int> tmxIntAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    const std::string_view text = tmxAttribute(element, name);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const char* first = text.data();
    // from_chars does not accept a leading plus, so it is stepped over here. A lone "+" then
    // leaves nothing to parse and reads as absent, as does "12px", where parsing stops before the
    // end.
    if (*first == '+') ++first;
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> tmxNumberAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    double value = 0.0;
    if (!parseTMXNumber(tmxAttribute(element, name), value)) return std::nullopt;
    return value;
}

bool parseTMXUint32(std::string_view text, std::uint32_t& out)
{
    // Ten digits are enough for the largest 32-bit value and cannot overflow the 64-bit sum.
    // 4294967296 passes this test and is refused by the range check below.
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > std::numeric_limits<std::uint32_t>::max()) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

bool parseTMXNumber(std::string_view text, double& out)
{
    if (text.empty()) return false;
    const char* first = text.data();
    if (*first == '+') ++first;
    double value = 0.0;
    auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", hence the finite check. out is written only on
    // success.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string formatTMXNumber(double value)
{
    if (!std::isfinite(value)) return "0";
    if (value == 0.0) value = 0.0; // no "-0"
    char buffer[400]; // a fixed-format double needs at most ~330 characters
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

void readTMXProperties(const tinyxml2::XMLElement* owner, VariantMap& out)
{
    if (!owner) return;
    for (const tinyxml2::XMLElement* list = owner->FirstChildElement("properties"); list;
         list = list->NextSiblingElement("properties")) {
        for (const tinyxml2::XMLElement* property = list->FirstChildElement("property"); property;
             property = property->NextSiblingElement("property")) {
            const std::string_view name = tmxAttribute(property, "name");
            if (name.empty()) continue;
            // Multi-line strings are written as the element's text instead of a value.
            std::string value;
            // An attribute that is present but empty still wins over the element's text.
            if (const char* attribute = property->Attribute("value")) value = attribute;
            else if (const char* text = property->GetText()) value = text;
            // Only properties typed bool are rewritten; a string property that says "true" keeps
            // its text.
            if (tmxAttribute(property, "type") == "bool") {
                if (value == "true") value = "1";
                else if (value == "false") value = "0";
            }
            out[std::string(name)] = VariantValue(std::move(value));
        }
    }
}

} // namespace pw
