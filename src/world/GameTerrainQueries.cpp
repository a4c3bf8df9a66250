// The terrain's geometry: cells and positions, the reverse cell of the other
// world, and the questions characters and components ask of the ground (what
// lies in an area, is this point standing on ground, how thick is it here).
#include <algorithm>
#include <cmath>

#include "data/StringUtilsEX.h"
#include "world/BlockTag.h"
#include "world/GameTerrain.h"
#include "world/World.h"

namespace pw {

namespace {

// -0.0 would print as "-0" in dumps; adding zero makes it plain 0.
float truncate(float value)
{
    return std::trunc(value) + 0.0f;
}

} // namespace

Size GameTerrain::getMapSizeInPoints() const
{
    return Size{static_cast<float>(_mapWidth) * _blockSize.width, static_cast<float>(_mapHeight) * _blockSize.height};
}

bool GameTerrain::isInMap(const Vec2& coord) const
{
    // Truncation lets -0.5 count as column 0, while -1 is outside. NaN and infinity fail the
    // comparisons, so what passes can be cast to int.
    const float x = std::trunc(coord.x);
    const float y = std::trunc(coord.y);
    return x >= 0.0f && x < static_cast<float>(_mapWidth) && y >= 0.0f && y < static_cast<float>(_mapHeight);
}

bool GameTerrain::isPosInMap(const Vec2& pos) const
{
    const Size map = getMapSizeInPoints();
    // Wider than isInMap by the far edge: with 20 columns of 32 points, x = 640 is accepted here,
    // yet it converts to column 20, which is not a cell.
    return pos.x >= 0.0f && pos.x <= map.width && pos.y >= 0.0f && pos.y <= map.height;
}

int GameTerrain::convertCoordToIndex(const Vec2& coord) const
{
    if (!isInMap(coord)) return -1;
    // With 20 columns (3, 2) gives 43. Without the check above, (20, 2) would give 60, which is
    // cell (0, 3) in the next row.
    return static_cast<int>(std::trunc(coord.y)) * _mapWidth + static_cast<int>(std::trunc(coord.x));
}

Vec2 GameTerrain::convertIndexToCoord(int index) const
{
    // Before the map is known the width is 0 and the division below would fail. The inverse of
    // convertCoordToIndex: 43 gives 43 % 20 = 3 and 43 / 20 = 2.
    if (_mapWidth <= 0) return Vec2{};
    return Vec2{static_cast<float>(index % _mapWidth), static_cast<float>(index / _mapWidth)};
}

Vec2 GameTerrain::convertCoordToPos(const Vec2& coord) const
{
    // Half a cell is added to reach the centre: with 32-point blocks cell (3, 2) lies at (112,
    // 80).
    return Vec2{(coord.x + 0.5f) * _blockSize.width, (coord.y + 0.5f) * _blockSize.height};
}

Vec2 GameTerrain::convertPosToCoord(const Vec2& pos) const
{
    // Before the map is known every position is outside it.
    if (_blockSize.width <= 0.0f || _blockSize.height <= 0.0f) return Vec2{-1.0f, -1.0f};
    return Vec2{truncate(pos.x / _blockSize.width), truncate(pos.y / _blockSize.height)};
}

Vec2 GameTerrain::convertToReverseCoord(const Vec2& coord) const
{
    // Half a turn about the map's centre; applying it twice leads back. On 20 x 10 cells (3, 2)
    // becomes (16, 7). Pass whole cells: 3.7 would give 15.3, which is column 15 and not 16.
    return Vec2{static_cast<float>(_mapWidth - 1) - coord.x, static_cast<float>(_mapHeight - 1) - coord.y};
}

Vec2 GameTerrain::convertToReverseOrigin(const Vec2& pos) const
{
    const Size map = getMapSizeInPoints();
    // The same turn for points, without the -1 of the cell version, because positions run from
    // edge to edge: on 640 x 320 points (0, 0) becomes (640, 320).
    return Vec2{map.width - pos.x, map.height - pos.y};
}

Vec2 GameTerrain::getCornerOffset(Direction direction) const
{
    const Vec2 offset = getOffsetByDirection(direction);
    // Measured from the cell centre. An offset of (1, 0) with 32-point blocks gives (16, 0), the
    // middle of the right edge.
    return Vec2{offset.x * 0.5f * _blockSize.width, offset.y * 0.5f * _blockSize.height};
}

Vec2 GameTerrain::getBlockCornerPos(const Vec2& coord, Direction direction) const
{
    return convertCoordToPos(coord) + getCornerOffset(direction);
}

GameBlock* GameTerrain::getBlockByCoord(const Vec2& coord) const
{
    const int index = convertCoordToIndex(coord);
    // Cells outside the map read as empty, so callers may probe beyond the edge without checking
    // first.
    return index < 0 ? nullptr : _blockGrid[static_cast<std::size_t>(index)];
}

GameBlock* GameTerrain::getBlockByPos(const Vec2& pos) const
{
    return getBlockByCoord(convertPosToCoord(pos));
}

namespace {

// The cells of the rectangle spanned by a and b (either order), cut to the
// map; false when nothing of it lies in the map.
bool clipArea(const Vec2& a, const Vec2& b, int width, int height, int& x0, int& y0, int& x1, int& y1)
{
    const float ax = std::trunc(a.x), ay = std::trunc(a.y), bx = std::trunc(b.x), by = std::trunc(b.y);
    // Limits that are not finite have no cell and would make the casts below undefined. Clipping
    // happens in float for the same reason: a huge value is cut to the map before it becomes an
    // int.
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return false;
    const float lowX = std::max(std::min(ax, bx), 0.0f);
    const float lowY = std::max(std::min(ay, by), 0.0f);
    const float highX = std::min(std::max(ax, bx), static_cast<float>(width - 1));
    const float highY = std::min(std::max(ay, by), static_cast<float>(height - 1));
    // On 20 x 10 cells, (25, 3) and (18, -2) clip to x 18..19, y 0..3. A rectangle wholly left of
    // the map gets a low end of 0 above its high end and is refused, as is any rectangle on an
    // empty map.
    if (lowX > highX || lowY > highY) return false;
    x0 = static_cast<int>(lowX);
    y0 = static_cast<int>(lowY);
    x1 = static_cast<int>(highX);
    y1 = static_cast<int>(highY);
    return true;
}

} // namespace

std::vector<GameBlock*> GameTerrain::getBlocksInArea(const Vec2& coordA, const Vec2& coordB) const
{
    std::vector<GameBlock*> blocks;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!clipArea(coordA, coordB, _mapWidth, _mapHeight, x0, y0, x1, y1)) return blocks;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (GameBlock* block = _blockGrid[static_cast<std::size_t>(y * _mapWidth + x)]) blocks.push_back(block);
        }
    }
    return blocks;
}

std::vector<GameBlock*> GameTerrain::getBlocksInAreaByPos(const Vec2& posA, const Vec2& posB) const
{
    return getBlocksInArea(convertPosToCoord(posA), convertPosToCoord(posB));
}

std::vector<BlockTag*> GameTerrain::getBlockTagsInArea(const Vec2& coordA, const Vec2& coordB) const
{
    std::vector<BlockTag*> tags;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Many maps queries end here at no cost when there are no tags. Otherwise each cell is
    // searched for on its own, and the result runs row by row from the bottom, by address within a
    // cell.
    if (_blockTags.empty() || !clipArea(coordA, coordB, _mapWidth, _mapHeight, x0, y0, x1, y1)) return tags;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const auto cell = getBlockTagSpan(Vec2{static_cast<float>(x), static_cast<float>(y)});
            tags.insert(tags.end(), cell.begin(), cell.end());
        }
    }
    return tags;
}

bool GameTerrain::isPosGround(const Vec2& pos, float distance, bool upsideDown) const
{
    // Upside down the probe is mirrored, so "above" and "under" swap. Example with 32-point
    // blocks, y = 64 and distance 2: y = 66 in row 2 must be open and y = 62 in row 1 solid.
    const Vec2 v{0.0f, upsideDown ? -distance : distance};
    if (hasTerrainByPos(pos + v)) return false;
    const Vec2 under = pos - v;
    return hasTerrainByPos(under) || under.y < 0.0f || under.y > getMapSizeInPoints().height;
}

float GameTerrain::getThicknessUnderPos(const Vec2& pos, bool upsideDown) const
{
    // A point resting on a block's top may sit a hair inside it.
    constexpr float kProbeLift = 3.0f;
    const float step = upsideDown ? 1.0f : -1.0f;
    Vec2 cell = convertPosToCoord(upsideDown ? pos - Vec2{0.0f, kProbeLift} : pos + Vec2{0.0f, kProbeLift});
    // With 32-point blocks a point at y = 63.5 is lifted to 66.5, row 2, and the count starts at
    // row 1, whose top it rests on. Unlifted it would start at row 0 and miss that block.
    cell.y += step;
    const GameTerrain* other = getReverseTerrain();
    float thickness = 0.0f;
    // Ends at the map's edge at the latest, as cells outside have no terrain. If the first cell is
    // already empty the thickness is 0.
    while (hasTerrain(cell)) {
        if (other) {
            // Ground ends where the other world is solid behind it.
            const Vec2 reverse = convertToReverseCoord(cell);
            if (other->hasTerrain(reverse)) break;
            const auto tags = other->getBlockTagSpan(reverse);
            if (std::any_of(tags.begin(), tags.end(), [](const BlockTag* tag) { return tag->getIsSolid(); })) break;
        }
        // Whole blocks only, so three blocks of 32 points give 96 wherever the point stands on the
        // top one.
        thickness += _blockSize.height;
        cell.y += step;
    }
    return thickness;
}

VariantMap GameTerrain::serialize() const
{
    VariantMap map;
    map["mapSize"] = StringUtilsEX::stringFromSize(
        Size{static_cast<float>(_mapWidth), static_cast<float>(_mapHeight)});
    map["blockSize"] = StringUtilsEX::stringFromSize(_blockSize);
    VariantVector rows;
    rows.reserve(static_cast<std::size_t>(_mapHeight));
    // Row 0 is the bottom of the map, so counting down writes the top row first and the dump reads
    // like the level looks.
    for (int y = _mapHeight - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(_mapWidth), '.');
        for (int x = 0; x < _mapWidth; ++x) {
            if (_blockGrid[static_cast<std::size_t>(y * _mapWidth + x)]) row[static_cast<std::size_t>(x)] = '#';
        }
        rows.emplace_back(std::move(row));
    }
    map["blocks"] = std::move(rows);
    return map;
}

} // namespace pw
