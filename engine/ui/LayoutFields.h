// Typed reads of the fields of one layout node, each checked where it is read:
// a field of the wrong type or out of range logs one line naming the layout,
// the node and the field, and leaves the value alone. Only the layout reader
// includes this.
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace pw {

class LayoutFields {
public:
    // Longest text, name or file name a layout may hold.
    static constexpr std::size_t kMaxStringLength = 4096;

    LayoutFields(const Json::Value& node, const std::string& sourceName, const std::string& nodeLabel)
        : _node(node), _sourceName(sourceName), _nodeLabel(nodeLabel)
    {
    }

    bool has(const char* key) const { return _node.isMember(key); }
    // Each returns true and sets `out` when the field is there and valid; a
    // missing field is quietly false, a bad one logged and false.
    bool readBool(const char* key, bool& out) const;
    bool readInt(const char* key, int& out) const;
    bool readFloat(const char* key, float& out, float min, float max) const;
    bool readByte(const char* key, std::uint8_t& out) const;
    bool readString(const char* key, std::string& out) const;
    // A picture, particle or font file: also refused when not a plain relative
    // name ("..", absolute paths).
    bool readAssetName(const char* key, std::string& out) const;
    bool readVec2(const char* key, Vec2& out, float limit) const;
    bool readSize(const char* key, Size& out) const;
    // A number (both axes) or [x, y].
    bool readScale(const char* key, float& sx, float& sy) const;
    // [r, g, b]; with alpha, [r, g, b, a] is also taken.
    bool readColor3(const char* key, Color3B& out) const;
    bool readColor4(const char* key, Color4B& out) const;

    void warn(const std::string& problem) const;
    void warnField(const char* key, const char* expected) const;

private:
    bool readNumber(const Json::Value& value, float& out) const;

    const Json::Value& _node;
    const std::string& _sourceName;
    const std::string& _nodeLabel;
};

} // namespace pw
