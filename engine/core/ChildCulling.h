// A node's children found by where they are, so that a visit reaches only those
// near the part of the node that is on screen: each child is filed under the
// square buckets its bounding box (widened by a margin for what it draws outside
// it) overlaps. A visit asks for the children of the buckets in view, in the
// node's own drawing order (z, then order of arrival); the answer is kept until
// the view reaches other buckets or a child comes, goes, moves or is re-ordered.
// The cost of a visit then follows the screen, not the number of children.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Rect.h"

namespace pw {

class Node;

class ChildCulling {
public:
    // Buckets of `bucketSize` points on a side, in the node's own space; every
    // child's box is widened by `margin` on each side.
    ChildCulling(float bucketSize, float margin);

    void add(Node* child);
    void remove(Node* child);
    // The child's box may have changed.
    void move(Node* child);
    // The drawing order of the children changed.
    void reordered() { ++_version; }

    // The children whose widened boxes may meet `view` (in the node's space),
    // in drawing order. Valid until the next call or change.
    const std::vector<Node*>& childrenIn(const Rect& view);

    std::size_t getChildCount() const { return _slots.size(); }

private:
    struct Range {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool always = false;
        bool operator==(const Range&) const = default;
    };

    Range rangeOf(const Node* child) const;
    void file(Node* child, const Range& range);
    void unfile(Node* child, const Range& range);
    static std::int64_t key(int x, int y)
    {
        return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
    }

    float _bucketSize;
    float _margin;
    std::unordered_map<std::int64_t, std::vector<Node*>> _buckets;
    // Children too large for buckets (or without a finite box): always visited.
    std::vector<Node*> _always;
    std::unordered_map<const Node*, Range> _slots;
    std::uint64_t _version = 0;

    // The last answer and what it was for.
    std::vector<Node*> _visible;
    Range _visibleRange;
    std::uint64_t _visibleVersion = ~std::uint64_t{0};
};

} // namespace pw
