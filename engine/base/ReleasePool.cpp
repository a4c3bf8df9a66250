#include "engine/base/ReleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace pw {

ReleasePool& ReleasePool::getInstance()
{
    // Never destroyed, as the director is not: an object released during static
    // destruction may still autorelease, and the references pooled at exit stay
    // reachable instead of turning into leaks when the list is freed.
    static ReleasePool* pool = new ReleasePool();
    return *pool;
}

void ReleasePool::addObject(Ref* object)
{
    _pending.push_back(object);
}

void ReleasePool::clear()
{
    // Swap first: a destructor may autorelease other objects, which must land in
    // the pending list rather than the one being walked.
    _draining.swap(_pending);
    for (Ref* object : _draining) {
        object->release();
    }
    _draining.clear();
}

bool ReleasePool::contains(const Ref* object) const
{
    return std::find(_pending.begin(), _pending.end(), object) != _pending.end();
}

} // namespace pw
