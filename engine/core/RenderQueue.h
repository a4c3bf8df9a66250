// What a visit of the node tree produces: draw commands in painter's order. The
// base queue only counts visits (touch priority and tests use the order) and drops
// the commands, which is all a headless run needs; a GPU renderer derives from it
// to batch and draw the same commands.
#pragma once

#include <cstdint>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace pw {

class RenderQueue {
public:
    virtual ~RenderQueue() = default;

    virtual void beginFrame() { _visitCounter = 0; }
    virtual void endFrame() {}
    std::uint64_t nextVisitOrder() { return ++_visitCounter; }
    std::uint64_t getVisitCount() const { return _visitCounter; }

    // A solid rectangle in local space, placed by the node-to-world transform.
    virtual void addColorQuad(const Rect& local, const AffineTransform& nodeToWorld, const Color4B& color)
    {
        (void)local;
        (void)nodeToWorld;
        (void)color;
    }

private:
    std::uint64_t _visitCounter = 0;
};

} // namespace pw
