/*
 * Keeps a grid index of a node's children and answers which of them may show in a view rectangle.
 * A child's box becomes a range of cells, stored in _slots and used to file the child into
 * _buckets, or into _always when no range suits it. The stored range later finds the child again,
 * so _slots and the lists must change together. Changes raise _version, and childrenIn() rebuilds
 * its kept answer when the version or the cells in view differ. Children are not retained here, so
 * each must be removed before it is destroyed.
 */
#include "engine/core/ChildCulling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace pw {

namespace {

// A child spread over more buckets than this is cheaper to visit every time.
constexpr long kMostBuckets = 64;

bool isFinite(const Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

} // namespace

// A bucket size of zero or less falls back to 256, as rangeOf() and childrenIn() divide by it; a
// negative margin counts as 0.
ChildCulling::ChildCulling(float bucketSize, float margin)
    : _bucketSize(bucketSize > 0.0f ? bucketSize : 256.0f), _margin(std::max(margin, 0.0f))
{
}

ChildCulling::Range ChildCulling::rangeOf(const Node* child) const
{
    Range range;
    const Rect box = child->getBoundingBox();
    if (!isFinite(box)) {
        range.always = true;
        return range;
    }
    // With buckets of 256 and a margin of 32, a box from x = 100 to 300 gives floor(68 / 256) = 0
    // and floor(332 / 256) = 1, so it is filed in columns 0 and 1.
    const float x0 = std::floor((box.getMinX() - _margin) / _bucketSize);
    const float y0 = std::floor((box.getMinY() - _margin) / _bucketSize);
    const float x1 = std::floor((box.getMaxX() + _margin) / _bucketSize);
    const float y1 = std::floor((box.getMaxY() + _margin) / _bucketSize);
    // Far outside any map (or huge): not worth filing.
    constexpr float kFar = 1.0e6f;
    // Limiting the cells to a million either way keeps the casts to int below in range. A span of
    // 8 by 8 cells is still filed; 9 by 8 makes 72 and goes to the always list.
    if (std::fabs(x0) > kFar || std::fabs(y0) > kFar || std::fabs(x1) > kFar || std::fabs(y1) > kFar ||
        static_cast<long>(x1 - x0 + 1) * static_cast<long>(y1 - y0 + 1) > kMostBuckets) {
        range.always = true;
        return range;
    }
    range.x0 = static_cast<int>(x0);
    range.y0 = static_cast<int>(y0);
    range.x1 = static_cast<int>(x1);
    range.y1 = static_cast<int>(y1);
    return range;
}

void ChildCulling::file(Node* child, const Range& range)
{
    if (range.always) {
        _always.push_back(child);
        return;
    }
    for (int y = range.y0; y <= range.y1; ++y) {
        for (int x = range.x0; x <= range.x1; ++x) _buckets[key(x, y)].push_back(child);
    }
}

void ChildCulling::unfile(Node* child, const Range& range)
{
    auto drop = [child](std::vector<Node*>& list) {
        // Newest children are at the back, where teardowns start.
        auto at = std::find(list.rbegin(), list.rend(), child);
        if (at != list.rend()) list.erase(std::next(at).base());
    };
    if (range.always) {
        drop(_always);
        return;
    }
    for (int y = range.y0; y <= range.y1; ++y) {
        for (int x = range.x0; x <= range.x1; ++x) {
            auto bucket = _buckets.find(key(x, y));
            if (bucket == _buckets.end()) continue;
            drop(bucket->second);
            // Dropping empty buckets keeps _buckets.size() equal to the occupied cells, which
            // childrenIn() weighs against the view.
            if (bucket->second.empty()) _buckets.erase(bucket);
        }
    }
}

void ChildCulling::add(Node* child)
{
    if (!child || _slots.count(child)) return;
    const Range range = rangeOf(child);
    _slots.emplace(child, range);
    file(child, range);
    ++_version;
}

void ChildCulling::remove(Node* child)
{
    auto slot = _slots.find(child);
    if (slot == _slots.end()) return;
    // The stored range is used, not the present box, which may have changed since filing.
    unfile(child, slot->second);
    _slots.erase(slot);
    ++_version;
}

void ChildCulling::move(Node* child)
{
    auto slot = _slots.find(child);
    if (slot == _slots.end()) return;
    const Range range = rangeOf(child);
    // A move within the same cells leaves the version alone, so the kept answer stays good.
    if (range == slot->second) return;
    unfile(child, slot->second);
    slot->second = range;
    file(child, range);
    ++_version;
}

const std::vector<Node*>& ChildCulling::childrenIn(const Rect& view)
{
    // Bucket numbers stay well inside an int whatever the view.
    auto bucketOf = [this](float at) {
        const float b = std::floor(at / _bucketSize);
        return static_cast<int>(std::isfinite(b) ? std::clamp(b, -1.0e7f, 1.0e7f) : (b < 0.0f ? -1.0e7f : 1.0e7f));
    };
    Range range;
    range.x0 = bucketOf(view.getMinX());
    range.y0 = bucketOf(view.getMinY());
    range.x1 = bucketOf(view.getMaxX());
    range.y1 = bucketOf(view.getMaxY());
    if (range == _visibleRange && _version == _visibleVersion) return _visible;
    _visibleRange = range;
    _visibleVersion = _version;
    _visible.assign(_always.begin(), _always.end());
    // In double, since two clamped sides of about 2e7 cells multiply to 4e14, beyond a 32-bit int.
    const double spanned = (static_cast<double>(range.x1) - range.x0 + 1.0) * (static_cast<double>(range.y1) - range.y0 + 1.0);
    if (spanned > static_cast<double>(_buckets.size())) {
        // A view wider than all that is filed (a picture of the whole node):
        // the buckets are fewer than the cells it spans.
        for (const auto& [where, children] : _buckets) {
            // Undoes key(): x is the high half, y the low half. For x = 2, y = -1 the key is
            // 0x2FFFFFFFF, and the cast to int32 brings back the -1.
            const int x = static_cast<int>(where >> 32);
            const int y = static_cast<int>(static_cast<std::int32_t>(where & 0xffffffff));
            if (x >= range.x0 && x <= range.x1 && y >= range.y0 && y <= range.y1) {
                _visible.insert(_visible.end(), children.begin(), children.end());
            }
        }
    } else {
        for (int y = range.y0; y <= range.y1; ++y) {
            for (int x = range.x0; x <= range.x1; ++x) {
                auto bucket = _buckets.find(key(x, y));
                if (bucket != _buckets.end()) _visible.insert(_visible.end(), bucket->second.begin(), bucket->second.end());
            }
        }
    }
    std::sort(_visible.begin(), _visible.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    // A child in several cells was collected once per cell. Its copies tie on both sort keys while
    // different children have different arrivals, so the copies end up side by side for unique().
    _visible.erase(std::unique(_visible.begin(), _visible.end()), _visible.end());
    return _visible;
}

} // namespace pw
