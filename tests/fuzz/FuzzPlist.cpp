// Fuzzes the property-list reader that sprite sheets, animation lists and
// particle descriptions all go through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pw::setLogLevel(pw::LogLevel::Silent);
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    pw::FileUtils& files = pw::FileUtils::getInstance();
    pw::VariantMap map = files.getValueMapFromData(xml, "fuzz.plist");
    pw::VariantVector vector = files.getValueVectorFromData(xml, "fuzz.plist");
    // Touch what was read, as the caches do.
    std::size_t count = map.size() + vector.size();
    for (const auto& [key, value] : map) count += key.size() + value.asString().size();
    return count == static_cast<std::size_t>(-1);
}
