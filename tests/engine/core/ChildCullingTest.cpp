// A node that culls its children by where they are: a visit reaches exactly the
// children whose (widened) boxes lie in buckets the view touches, in the same
// painter's order as an unculled visit, and follows children that come, go,
// move or change their order; a render target's view, a turned parent and a
// child too large for buckets are seen as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/core/Node.h"
#include "engine/core/RenderQueue.h"

using namespace pw;

namespace {

// A queue showing a chosen part of the world, recording whom it met.
class ViewQueue final : public RenderQueue {
public:
    explicit ViewQueue(const Rect& view) : _view(view) {}
    Rect getViewRect() const override { return _view; }
    std::vector<std::string> seen;

private:
    Rect _view;
};

// A node that tells the queue it was drawn.
class Probe final : public Node {
public:
    static Probe* create()
    {
        auto* probe = new Probe();
        probe->init();
        probe->autorelease();
        return probe;
    }
    void draw(RenderQueue& queue, const AffineTransform&) override
    {
        if (auto* view = dynamic_cast<ViewQueue*>(&queue)) view->seen.push_back(getName());
    }
};

// A cell-sized child named by its cell, at the cell's centre.
Node* cellChild(Node* parent, int x, int y, int z = 0)
{
    Node* child = Probe::create();
    child->setContentSize(Size{64, 64});
    child->setAnchorPoint(Vec2{0.5f, 0.5f});
    child->setPosition(Vec2{x * 64.0f + 32.0f, y * 64.0f + 32.0f});
    child->setName(std::to_string(x) + "," + std::to_string(y));
    parent->addChild(child, z);
    return child;
}

// The children a visit drew, in the order it drew them.
std::vector<std::string> visited(Node* root, const Rect& view)
{
    ViewQueue queue(view);
    root->visit(queue, AffineTransform::IDENTITY);
    return queue.seen;
}

class ChildCullingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Node::create();
        root->retain();
        root->enableChildCulling(256.0f, 0.0f);
    }
    void TearDown() override
    {
        root->release();
        ReleasePool::getInstance().clear();
    }
    Node* root = nullptr;
};

TEST_F(ChildCullingTest, AVisitReachesTheChildrenInViewInPaintersOrder)
{
    // A 40 x 20 grid of cells; z falls from left to right so that the drawing
    // order is not the order of arrival.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) cellChild(root, x, y, -x);
    }
    // Three buckets across (cells 0..11), two up (cells 0..7).
    const std::vector<std::string> seen = visited(root, Rect{10, 10, 600, 400});
    ASSERT_EQ(seen.size(), 12u * 8u);
    // The order an unculled visit gives the same children.
    std::vector<std::string> expected;
    for (Node* child : root->getChildren()) {
        const Vec2 p = child->getPosition();
        if (p.x < 768.0f && p.y < 512.0f) expected.push_back(child->getName());
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seen.front(), "11,0");
}

TEST_F(ChildCullingTest, ChildrenThatComeGoMoveOrReorderAreFollowed)
{
    Node* a = cellChild(root, 1, 1);
    Node* b = cellChild(root, 2, 1);
    Node* far = cellChild(root, 30, 1);
    const Rect view{0, 0, 200, 200};
    EXPECT_EQ(visited(root, view), (std::vector<std::string>{"1,1", "2,1"}));
    // Moved into view, and one moved out.
    far->setPosition(Vec2{100, 150});
    a->setPosition(Vec2{5000, 5000});
    EXPECT_EQ(visited(root, view), (std::vector<std::string>{"2,1", "30,1"}));
    // Re-ordered below the other.
    far->setLocalZOrder(-1);
    EXPECT_EQ(visited(root, view), (std::vector<std::string>{"30,1", "2,1"}));
    // Removed, and a new one added.
    root->removeChild(b);
    cellChild(root, 0, 0);
    EXPECT_EQ(visited(root, view), (std::vector<std::string>{"30,1", "0,0"}));
    // A scaled child reaches further.
    Node* grown = cellChild(root, 5, 1);
    EXPECT_EQ(visited(root, view).size(), 2u);
    grown->setScale(6.0f);
    EXPECT_EQ(visited(root, view).size(), 3u);
}

TEST_F(ChildCullingTest, TheViewIsTheTargetsAndTurnedParentsAndHugeChildrenAreSeen)
{
    for (int x = 0; x < 40; ++x) cellChild(root, x, 0);
    // A map-sized child is always visited.
    Node* huge = Probe::create();
    huge->setContentSize(Size{100000, 100000});
    huge->setName("huge");
    root->addChild(huge, 5);
    // A render target looking at the far end of the row: cells 32 to 39 and
    // the one touching them, not the rest.
    std::vector<std::string> seen = visited(root, Rect{2060, 0, 300, 64});
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.front(), "31,0");
    EXPECT_EQ(seen.back(), "huge");
    // The parent turned half round about the row's middle: the view's corner
    // shows the row's other end.
    root->setContentSize(Size{2560, 64});
    root->setAnchorPoint(Vec2{0.5f, 0.5f});
    root->setPosition(Vec2{1280, 32});
    root->setRotation(180.0f);
    seen = visited(root, Rect{0, 0, 200, 64});
    ASSERT_FALSE(seen.empty());
    for (const std::string& name : seen) {
        if (name == "huge") continue;
        EXPECT_GE(std::stoi(name), 31) << name;
    }
}

} // namespace
