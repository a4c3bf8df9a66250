// The block groups: a greedy cover of the groupable blocks by rectangles, made
// whole at load and, after a change, made again only where the change can reach.
//
// The greedy cover takes the cells in index order (rows from the bottom); the
// first candidate cell starts a rectangle, which grows right while its row has
// candidates and then up while whole rows do; its cells stop being candidates.
// A group therefore depends only on the cells it looked at: its own, the cell
// that ended its first row and the row that ended its climb, and on the groups
// before it. After a change at a set of cells, every group before the first one
// whose result a changed cell alters (a cell of its own no longer groupable,
// the cell that ended its first row now a candidate, the row that ended its
// climb now whole), and up to the first changed cell, comes out the same; the
// scan starts again after them and stops as soon as every rectangle it made or
// dropped lies behind it and behind the last changed cell, since
// from that cell on both covers see the same candidates. The result is the
// cover a whole parse gives, rectangle for rectangle, at the cost of the
// change's neighbourhood instead of the whole map.
#include "world/GameTerrain.h"

#include <algorithm>

#include "world/BlockGroup.h"
#include "world/World.h"

namespace pw {

namespace {

struct Rectangle {
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
};

// The rectangle the greedy cover makes at `start`, given which cells are still
// candidates.
template <typename IsCandidate>
Rectangle growFrom(int start, int mapWidth, int mapHeight, IsCandidate&& isCandidate)
{
    Rectangle r;
    r.x0 = start % mapWidth;
    r.y0 = start / mapWidth;
    int x1 = r.x0;
    while (x1 + 1 < mapWidth && isCandidate((x1 + 1) + r.y0 * mapWidth)) ++x1;
    r.width = x1 - r.x0 + 1;
    r.height = 1;
    for (int y = r.y0 + 1; y < mapHeight; ++y) {
        bool whole = true;
        for (int x = r.x0; x <= x1 && whole; ++x) whole = isCandidate(x + y * mapWidth);
        if (!whole) break;
        ++r.height;
    }
    return r;
}

int lastIndexOf(const Rectangle& r, int mapWidth)
{
    return (r.y0 + r.height - 1) * mapWidth + r.x0 + r.width - 1;
}

bool sameRectangle(const BlockGroup* group, const Rectangle& r)
{
    return group->getOriginCoord() == Vec2{static_cast<float>(r.x0), static_cast<float>(r.y0)} &&
           group->getBoxSize() == Size{static_cast<float>(r.width), static_cast<float>(r.height)};
}

BlockGroup* makeGroup(const Rectangle& r)
{
    return BlockGroup::create(Vec2{static_cast<float>(r.x0), static_cast<float>(r.y0)},
                              Size{static_cast<float>(r.width), static_cast<float>(r.height)});
}

} // namespace

int GameTerrain::groupStartIndex(const BlockGroup* group) const
{
    const Vec2 origin = group->getOriginCoord();
    return static_cast<int>(origin.y) * _mapWidth + static_cast<int>(origin.x);
}

int GameTerrain::groupLastIndex(const BlockGroup* group) const
{
    const Vec2 high = group->getMaxCoord();
    return static_cast<int>(high.y) * _mapWidth + static_cast<int>(high.x);
}

namespace {

// Calls f(index) for every cell of the group.
template <typename F>
void forEachCell(const BlockGroup* group, int mapWidth, F&& f)
{
    const int x0 = static_cast<int>(group->getMinCoord().x);
    const int y0 = static_cast<int>(group->getMinCoord().y);
    const int x1 = static_cast<int>(group->getMaxCoord().x);
    const int y1 = static_cast<int>(group->getMaxCoord().y);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) f(y * mapWidth + x);
    }
}

} // namespace

void GameTerrain::placeGroup(BlockGroup* group)
{
    group->retain();
    addChild(group, kBlockGroupZOrder);
    group->onEnterTerrain(this);
    const auto cells = static_cast<int>(_cellGroups.size());
    forEachCell(group, _mapWidth, [&](int index) {
        if (index >= 0 && index < cells) _cellGroups[static_cast<std::size_t>(index)] = group;
    });
}

void GameTerrain::unplaceGroup(BlockGroup* group)
{
    const auto cells = static_cast<int>(_cellGroups.size());
    forEachCell(group, _mapWidth, [&](int index) {
        if (index >= 0 && index < cells && _cellGroups[static_cast<std::size_t>(index)] == group) {
            _cellGroups[static_cast<std::size_t>(index)] = nullptr;
        }
    });
    group->onExitTerrain();
    group->release();
}

void GameTerrain::parseBlockGroups(MapParser* /*parser*/)
{
    while (!_blockGroups.empty()) {
        BlockGroup* group = _blockGroups.back();
        _blockGroups.pop_back();
        unplaceGroup(group);
    }
    clearGroupingChanges();
    _groupsInOrder = true;
    const int cells = static_cast<int>(_blockGrid.size());
    if (++_groupPass == 0) {
        std::fill(_groupStamps.begin(), _groupStamps.end(), 0);
        _groupPass = 1;
    }
    auto isCandidate = [this](int index) {
        const auto cell = static_cast<std::size_t>(index);
        const GameBlock* block = _blockGrid[cell];
        return block && block->getCanGroup() && _groupStamps[cell] != _groupPass;
    };
    for (int start = 0; start < cells; ++start) {
        if (!isCandidate(start)) continue;
        const Rectangle r = growFrom(start, _mapWidth, _mapHeight, isCandidate);
        for (int y = r.y0; y < r.y0 + r.height; ++y) {
            for (int x = r.x0; x < r.x0 + r.width; ++x) _groupStamps[static_cast<std::size_t>(y * _mapWidth + x)] = _groupPass;
        }
        if (BlockGroup* group = makeGroup(r)) {
            _blockGroups.push_back(group);
            placeGroup(group);
        }
    }
}

void GameTerrain::regroupChangedCells()
{
    if (!_groupsInOrder) {
        World* world = getOwner();
        parseBlockGroups(world ? world->getParser() : nullptr);
        refreshBlockSprites();
        return;
    }
    std::vector<int>& changed = _groupingWork;
    changed.swap(_groupingChanged);
    _groupingChanged.clear();
    for (int index : changed) _groupingMarks[static_cast<std::size_t>(index)] = 0;
    if (changed.empty()) return;
    std::sort(changed.begin(), changed.end());
    const int width = _mapWidth;
    const int cells = static_cast<int>(_blockGrid.size());
    const int firstChanged = changed.front();

    // The first group to make again: the first that starts after a changed
    // cell, or an earlier one whose result a changed cell alters.
    auto byStart = [this](const BlockGroup* group, int index) { return groupStartIndex(group) < index; };
    auto positionOf = [&](const BlockGroup* group) {
        return static_cast<std::size_t>(
            std::lower_bound(_blockGroups.begin(), _blockGroups.end(), groupStartIndex(group), byStart) -
            _blockGroups.begin());
    };
    std::size_t redoFrom = static_cast<std::size_t>(
        std::upper_bound(_blockGroups.begin(), _blockGroups.end(), firstChanged,
                         [this](int index, const BlockGroup* group) { return index < groupStartIndex(group); }) -
        _blockGroups.begin());
    // Whether the cell is a candidate now when `group` is made, the groups
    // before it being what they were.
    auto candidateFor = [this](const BlockGroup* group, int index) {
        const auto cell = static_cast<std::size_t>(index);
        const GameBlock* block = _blockGrid[cell];
        if (!block || !block->getCanGroup()) return false;
        const BlockGroup* holder = _cellGroups[cell];
        return !holder || groupStartIndex(holder) >= groupStartIndex(group);
    };
    for (int index : changed) {
        const int x = index % width;
        const int y = index / width;
        auto redo = [&](const BlockGroup* group) { redoFrom = std::min(redoFrom, positionOf(group)); };
        // One of its cells that can no longer be grouped.
        if (BlockGroup* own = _cellGroups[static_cast<std::size_t>(index)]) {
            if (!candidateFor(own, index)) redo(own);
        }
        // The cell that ended a group's first row, now one it can take.
        if (x > 0) {
            BlockGroup* left = _cellGroups[static_cast<std::size_t>(index - 1)];
            if (left && static_cast<int>(left->getOriginCoord().y) == y &&
                static_cast<int>(left->getMaxCoord().x) == x - 1 && candidateFor(left, index)) {
                redo(left);
            }
        }
        // A cell of the row that ended a group's climb, now whole.
        if (y > 0) {
            BlockGroup* below = _cellGroups[static_cast<std::size_t>(index - width)];
            if (below && static_cast<int>(below->getMaxCoord().y) == y - 1) {
                bool whole = true;
                for (int cx = static_cast<int>(below->getMinCoord().x); cx <= static_cast<int>(below->getMaxCoord().x) && whole;
                     ++cx) {
                    whole = candidateFor(below, y * width + cx);
                }
                if (whole) redo(below);
            }
        }
    }
    int scanFrom =
        redoFrom < _blockGroups.size() ? std::min(firstChanged, groupStartIndex(_blockGroups[redoFrom])) : firstChanged;
    // A group kept may start at the first changed cell itself.
    if (redoFrom > 0) scanFrom = std::max(scanFrom, groupStartIndex(_blockGroups[redoFrom - 1]) + 1);

    if (++_groupPass == 0) {
        std::fill(_groupStamps.begin(), _groupStamps.end(), 0);
        _groupPass = 1;
    }
    // Groups that start before the scan stay as they are and keep their cells.
    auto isCandidate = [&](int index) {
        const auto cell = static_cast<std::size_t>(index);
        if (_groupStamps[cell] == _groupPass) return false;
        const GameBlock* block = _blockGrid[cell];
        if (!block || !block->getCanGroup()) return false;
        const BlockGroup* group = _cellGroups[cell];
        return !group || groupStartIndex(group) >= scanFrom;
    };

    // Old groups from redoFrom on are matched against the new rectangles in
    // start order: an equal rectangle keeps its group; the others go.
    std::vector<BlockGroup*>& made = _groupsMade;
    std::vector<BlockGroup*>& dropped = _groupsDropped;
    std::vector<BlockGroup*>& fresh = _groupsFresh;
    made.clear();
    dropped.clear();
    fresh.clear();
    std::size_t old = redoFrom;
    int differsUntil = changed.back();
    int scan = scanFrom;
    for (; scan < cells; ++scan) {
        while (old < _blockGroups.size() && groupStartIndex(_blockGroups[old]) < scan) {
            dropped.push_back(_blockGroups[old]);
            differsUntil = std::max(differsUntil, groupLastIndex(_blockGroups[old]));
            ++old;
        }
        if (scan > differsUntil) break;
        if (!isCandidate(scan)) continue;
        const Rectangle r = growFrom(scan, width, _mapHeight, isCandidate);
        for (int y = r.y0; y < r.y0 + r.height; ++y) {
            for (int x = r.x0; x < r.x0 + r.width; ++x) _groupStamps[static_cast<std::size_t>(y * width + x)] = _groupPass;
        }
        if (old < _blockGroups.size() && groupStartIndex(_blockGroups[old]) == scan &&
            sameRectangle(_blockGroups[old], r)) {
            made.push_back(_blockGroups[old]);
            ++old;
            continue;
        }
        differsUntil = std::max(differsUntil, lastIndexOf(r, width));
        if (BlockGroup* group = makeGroup(r)) {
            made.push_back(group);
            fresh.push_back(group);
        }
    }
    if (scan >= cells) {
        for (; old < _blockGroups.size(); ++old) dropped.push_back(_blockGroups[old]);
    }

    // The cells whose sprites may change: the changed ones and those of every
    // group dropped or made.
    for (BlockGroup* group : dropped) {
        forEachCell(group, width, [this](int index) { markCellOnce(index, _spriteCells); });
        unplaceGroup(group);
    }
    for (BlockGroup* group : fresh) {
        placeGroup(group);
        forEachCell(group, width, [this](int index) { markCellOnce(index, _spriteCells); });
    }
    for (int index : changed) markCellOnce(index, _spriteCells);
    // The groups made (kept or new) take the place of those from redoFrom to old.
    const auto first = _blockGroups.begin() + static_cast<std::ptrdiff_t>(redoFrom);
    _blockGroups.insert(_blockGroups.erase(first, _blockGroups.begin() + static_cast<std::ptrdiff_t>(old)), made.begin(),
                        made.end());
    for (int index : _spriteCells) {
        _groupingMarks[static_cast<std::size_t>(index)] = 0;
        refreshBlockSprite(index);
    }
    _spriteCells.clear();
}

void GameTerrain::markCellOnce(int index, std::vector<int>& cells)
{
    if (index < 0 || static_cast<std::size_t>(index) >= _groupingMarks.size()) return;
    auto& mark = _groupingMarks[static_cast<std::size_t>(index)];
    if (mark) return;
    mark = 1;
    cells.push_back(index);
}

void GameTerrain::markGroupingChanged(int index)
{
    markCellOnce(index, _groupingChanged);
}

void GameTerrain::clearGroupingChanges()
{
    for (int index : _groupingChanged) _groupingMarks[static_cast<std::size_t>(index)] = 0;
    _groupingChanged.clear();
}

void GameTerrain::addBlockGroup(BlockGroup* group)
{
    // A group knows the terrain it is in: no search through every group.
    if (!group || group->getGameTerrain() == this) return;
    _blockGroups.push_back(group);
    placeGroup(group);
    _groupsInOrder = false;
}

void GameTerrain::removeBlockGroup(BlockGroup* group)
{
    if (!group || group->getGameTerrain() != this) return;
    // Teardown takes the groups from the back.
    auto at = std::find(_blockGroups.rbegin(), _blockGroups.rend(), group);
    if (at == _blockGroups.rend()) return;
    _blockGroups.erase(std::next(at).base());
    unplaceGroup(group);
    _groupsInOrder = false;
}

void GameTerrain::updateAllBlockGroups(float /*dt*/)
{
    for (BlockGroup* group : _blockGroups) group->updateView();
}

bool GameTerrain::isCoordInGroup(const Vec2& coord) const
{
    return isIndexInGroup(convertCoordToIndex(coord));
}

bool GameTerrain::isIndexInGroup(int index) const
{
    return getGroupAtIndex(index) != nullptr;
}

BlockGroup* GameTerrain::getGroupAtIndex(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= _cellGroups.size()) return nullptr;
    return _cellGroups[static_cast<std::size_t>(index)];
}

void GameTerrain::refreshBlockSprite(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= _blockGrid.size()) return;
    GameBlock* block = _blockGrid[static_cast<std::size_t>(index)];
    if (!block) return;
    const bool grouped = _cellGroups[static_cast<std::size_t>(index)] != nullptr;
    if (grouped == (block->getSprite() != nullptr)) block->updateSprite();
}

void GameTerrain::refreshBlockSprites()
{
    for (std::size_t i = 0; i < _blockGrid.size(); ++i) refreshBlockSprite(static_cast<int>(i));
}

} // namespace pw
