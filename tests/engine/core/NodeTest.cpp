// Node tree behaviour a player would notice: what draws above what, where a
// rotated or scaled child really is, and how opacity and colour cascade.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/core/Node.h"
#include "engine/core/RenderQueue.h"

using namespace pw;

namespace {

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { ReleasePool::getInstance().clear(); }

    static Node* named(const std::string& name)
    {
        Node* node = Node::create();
        node->setName(name);
        return node;
    }

    // Names in the order a visit reaches them (the painter's order).
    static std::vector<std::string> drawOrder(Node* root)
    {
        RenderQueue queue;
        root->visit(queue, AffineTransform::IDENTITY);
        std::vector<std::pair<std::uint64_t, std::string>> seen;
        collect(root, seen);
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> names;
        for (auto& [order, name] : seen) names.push_back(name);
        return names;
    }
    static void collect(Node* node, std::vector<std::pair<std::uint64_t, std::string>>& out)
    {
        out.emplace_back(node->getVisitOrder(), node->getName());
        for (Node* child : node->getChildren()) collect(child, out);
    }
};

} // namespace

TEST_F(NodeTest, ZOrderIsStableAndNegativeChildrenDrawBelowTheParent)
{
    Node* root = named("root");
    root->addChild(named("a"), 0);
    root->addChild(named("b"), 0);
    root->addChild(named("bottom"), INT_MIN);
    root->addChild(named("top"), Node::kZOrderTop);
    root->addChild(named("under"), -1);
    root->addChild(named("c"), 0);
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"bottom", "under", "root", "a", "b", "c", "top"}));

    // Re-ordering to an equal z puts the node last among its equals.
    root->getChildByName("a")->setLocalZOrder(0);
    EXPECT_EQ(drawOrder(root), (std::vector<std::string>{"bottom", "under", "root", "b", "c", "a", "top"}));
}

TEST_F(NodeTest, LookupByTagNameAndRecursiveName)
{
    Node* root = named("root");
    Node* panel = named("panel");
    Node* button = named("enter");
    panel->addChild(button, 0);
    root->addChild(panel, 0, 7);
    EXPECT_EQ(root->getChildByTag(7), panel);
    EXPECT_EQ(root->getChildByName("panel"), panel);
    EXPECT_EQ(root->getChildByName("enter"), nullptr);
    EXPECT_EQ(root->getChildByName("//enter"), button);
    EXPECT_EQ(root->getChildByName("//missing"), nullptr);
    EXPECT_TRUE(root->isAncestorOf(button));
}

TEST_F(NodeTest, TransformsBetweenNodeAndWorldSpace)
{
    Node* parent = Node::create();
    parent->setPosition(100.0f, 50.0f);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size{10.0f, 20.0f});
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(10.0f, 0.0f);
    child->setRotation(90.0f); // clockwise: local +x points down on screen
    parent->addChild(child);

    // The child's anchor sits at parent (10, 0), that is world (120, 50).
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2::ZERO).fuzzyEquals(Vec2{120.0f, 50.0f}, 1e-4f));
    // One point along the child's x axis goes down by 2 world points (parent scale 2).
    Vec2 alongX = child->convertToWorldSpaceAR(Vec2{1.0f, 0.0f});
    EXPECT_TRUE(alongX.fuzzyEquals(Vec2{120.0f, 48.0f}, 1e-4f));
    // And back again.
    EXPECT_TRUE(child->convertToNodeSpaceAR(alongX).fuzzyEquals(Vec2{1.0f, 0.0f}, 1e-4f));
    // The rotated 10 x 20 box encloses 20 x 10 in the parent's space, centred on (10, 0).
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 20.0f, 1e-4f);
    EXPECT_NEAR(box.size.height, 10.0f, 1e-4f);
    EXPECT_NEAR(box.getMidX(), 10.0f, 1e-4f);
    EXPECT_NEAR(box.getMidY(), 0.0f, 1e-4f);
}

TEST_F(NodeTest, NegativeScaleMirrorsAroundTheAnchor)
{
    Node* node = Node::create();
    node->setContentSize(Size{40.0f, 10.0f});
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setPosition(200.0f, 100.0f);
    node->setScaleX(-1.0f);
    EXPECT_TRUE(node->convertToWorldSpace(Vec2{0.0f, 5.0f}).fuzzyEquals(Vec2{220.0f, 100.0f}, 1e-4f));
    EXPECT_EQ(node->getBoundingBox(), (Rect{180.0f, 95.0f, 40.0f, 10.0f}));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128); // no cascade yet

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // the child does not pass it on

    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B{255, 0, 128});
    child->setColor(Color3B{255, 255, 255});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));

    // A child added later picks up the cascade at once.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedColor(), (Color3B{255, 0, 128}));
    EXPECT_EQ(late->getDisplayedOpacity(), 0);
}

TEST_F(NodeTest, RunningStateFollowsTheTreeInDocumentedOrder)
{
    std::vector<std::string> log;
    Node* root = named("root");
    Node* child = named("child");
    child->setOnEnterCallback([&] { log.push_back(std::string("enter child, parent running ") +
                                                 (child->getParent()->isRunning() ? "yes" : "no")); });
    child->setOnExitCallback([&] { log.push_back("exit child"); });
    root->setOnEnterCallback([&] { log.push_back("enter root"); });
    root->setOnExitCallback([&] { log.push_back("exit root"); });
    root->addChild(child);
    root->onEnter();
    EXPECT_TRUE(child->isRunning());
    // A child added to a running parent enters at once.
    Node* late = Node::create();
    root->addChild(late);
    EXPECT_TRUE(late->isRunning());
    root->removeChild(late);
    EXPECT_FALSE(late->isRunning());
    root->onExit();
    EXPECT_EQ(log, (std::vector<std::string>{"enter child, parent running yes", "enter root", "exit root",
                                             "exit child"}));
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, RemovalReleasesAndUserObjectIsRetained)
{
    Node* root = Node::create();
    root->retain();
    Node* child = Node::create();
    Node* object = Node::create();
    child->setUserObject(object);
    root->addChild(child);
    ReleasePool::getInstance().clear();
    EXPECT_EQ(child->getReferenceCount(), 1u); // only the parent holds it
    EXPECT_EQ(object->getReferenceCount(), 1u);
    child->retain();
    root->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
    root->release();
}
