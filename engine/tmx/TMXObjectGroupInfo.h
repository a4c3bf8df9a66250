// One object group of a map: its objects, each a map of string values with
// the position already turned into the engine's space (lower-left corner, y up
// from the map's bottom). The game converts the strings it needs.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/VariantValue.h"

namespace pw {

class TMXObjectGroupInfo : public Ref {
public:
    const std::string& getName() const { return _name; }
    bool isVisible() const { return _visible; }
    float getOpacity() const { return _opacity; }
    // In points, y up; not applied to the objects' positions.
    const Vec2& getOffset() const { return _offset; }
    const VariantMap& getProperties() const { return _properties; }

    // In file order; every element is a VariantMap of strings.
    const VariantVector& getObjects() const { return _objects; }
    // The first object whose "name" is this; a shared empty map when none.
    const VariantMap& getObject(std::string_view name) const;

private:
    friend class TMXMapReader;
    TMXObjectGroupInfo() = default;

    std::string _name;
    bool _visible = true;
    float _opacity = 1.0f;
    Vec2 _offset;
    VariantMap _properties;
    VariantVector _objects;
};

} // namespace pw
