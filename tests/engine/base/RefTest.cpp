// Reference counting and the end-of-frame release pool.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"

using namespace pw;

namespace {

class Tracked : public Ref {
public:
    explicit Tracked(int& alive) : _alive(alive) { ++_alive; }
    ~Tracked() override { --_alive; }

private:
    int& _alive;
};

// An object whose destructor hands a second object to the pool, as a node
// releasing its children during the drain does.
class Chained : public Ref {
public:
    Chained(int& alive, Ref* next) : _alive(alive), _next(next) { ++_alive; }
    ~Chained() override
    {
        --_alive;
        if (_next) _next->autorelease();
    }

private:
    int& _alive;
    Ref* _next;
};

} // namespace

TEST(Ref, AutoreleasedObjectsLiveUntilTheDrainUnlessRetained)
{
    int alive = 0;
    auto* kept = new Tracked(alive);
    auto* dropped = new Tracked(alive);
    kept->autorelease();
    dropped->autorelease();
    kept->retain();
    EXPECT_EQ(alive, 2);
    ReleasePool::getInstance().clear();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(alive, 0);
}

TEST(Ref, ObjectsPooledDuringADrainWaitForTheNextOne)
{
    int alive = 0;
    auto* inner = new Tracked(alive);
    auto* outer = new Chained(alive, inner);
    outer->autorelease();
    ReleasePool::getInstance().clear();
    EXPECT_EQ(alive, 1); // inner was pooled by outer's destructor
    EXPECT_TRUE(ReleasePool::getInstance().contains(inner));
    ReleasePool::getInstance().clear();
    EXPECT_EQ(alive, 0);
}

TEST(Ref, RefPtrHoldsOneReference)
{
    int alive = 0;
    auto* object = new Tracked(alive);
    {
        RefPtr<Tracked> a(object);
        RefPtr<Tracked> b = a;
        EXPECT_EQ(object->getReferenceCount(), 3u);
        RefPtr<Tracked> c = std::move(b);
        EXPECT_EQ(object->getReferenceCount(), 3u);
        a = c; // self-equal assignment keeps the count
        EXPECT_EQ(object->getReferenceCount(), 3u);
    }
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
    EXPECT_EQ(alive, 0);
}
