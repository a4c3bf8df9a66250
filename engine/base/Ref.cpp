/*
 * Counts references without locking and deletes the object at zero, or leaves one release to the
 * pool.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/ReleasePool.h"

namespace pw {

Ref::~Ref() = default;

void Ref::retain()
{
    assert(_referenceCount > 0 && "retain on a released object");
    ++_referenceCount;
}

void Ref::release()
{
    assert(_referenceCount > 0 && "release on a released object");
    if (--_referenceCount == 0) {
        // No member may be touched after this.
        delete this;
    }
}

Ref* Ref::autorelease()
{
    ReleasePool::getInstance().addObject(this);
    return this;
}

} // namespace pw
