// One tile layer of a map as read from the file: its cells row by row from the
// top row, as the editor stores them, each a raw gid with its flip bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/VariantValue.h"

namespace pw {

class TMXLayerInfo : public Ref {
public:
    const std::string& getName() const { return _name; }
    int getColumns() const { return _columns; }
    int getRows() const { return _rows; }
    // In tiles.
    Size getLayerSize() const { return {static_cast<float>(_columns), static_cast<float>(_rows)}; }
    bool isVisible() const { return _visible; }
    // 0 to 1, multiplied down from enclosing group layers.
    float getOpacity() const { return _opacity; }
    // In points, y up (the editor writes it y down), summed over enclosing groups.
    const Vec2& getOffset() const { return _offset; }
    const VariantMap& getProperties() const { return _properties; }

    // columns × rows raw gids, row 0 the top row.
    const std::vector<std::uint32_t>& getGIDs() const { return _gids; }
    // The raw gid with its flags; 0 outside the layer.
    std::uint32_t getRawGIDAt(int column, int row) const;

private:
    friend class TMXMapReader;
    TMXLayerInfo() = default;

    std::string _name;
    int _columns = 0;
    int _rows = 0;
    bool _visible = true;
    float _opacity = 1.0f;
    Vec2 _offset;
    VariantMap _properties;
    std::vector<std::uint32_t> _gids;
};

} // namespace pw
