// The presentation keys every render record shares, on a 200 x 200 picture
// asked to fit 100 x 50: each size strategy, and a picture of no size, which
// keeps its plain scale instead of dividing by zero.
#include "render/RenderComp.h"

#include <gtest/gtest.h>

#include <json/value.h>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace pw {
namespace {

GameDataPtr record(int strategy)
{
    Json::Value json;
    json["scale"] = 2.0;
    json["anchor"] = "{0.5,0}";
    json["sizeStrategy"] = strategy;
    json["size"] = "{100,50}";
    return GameData::create(json);
}

TEST(RenderCompTest, SizeStrategiesScaleToTheTargetSize)
{
    struct Case {
        int strategy;
        float scaleX, scaleY;
    };
    const Case cases[] = {
        {0, 2.0f, 2.0f},   // none: the plain scale
        {1, 0.5f, 0.5f},   // fit the width
        {2, 0.25f, 0.25f}, // fit the height
        {3, 0.5f, 0.25f},  // stretch
        {4, 0.25f, 0.25f}, // fit inside
        {5, 0.5f, 0.5f},   // fill
        {6, 2.0f, 2.0f},   // unknown: the plain scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("strategy " + std::to_string(c.strategy));
        RefPtr<Node> node(Node::create());
        node->setContentSize(Size{200, 200});
        RenderComp::parseRenderData(node.get(), record(c.strategy));
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scaleY);
        EXPECT_EQ(node->getAnchorPoint(), (Vec2{0.5f, 0.0f}));
    }
}

TEST(RenderCompTest, APictureOfNoSizeKeepsThePlainScale)
{
    for (Size content : {Size{0, 0}, Size{200, 0}, Size{0, 200}}) {
        RefPtr<Node> node(Node::create());
        node->setContentSize(content);
        RenderComp::parseRenderData(node.get(), record(4));
        EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
        EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
    }
}

TEST(RenderCompTest, MissingKeysReadTheirDefaults)
{
    RefPtr<Node> node(Node::create());
    node->setContentSize(Size{200, 200});
    node->setScale(3.0f);
    node->setAnchorPoint(Vec2{0, 0});
    RenderComp::parseRenderData(node.get(), GameData::create());
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
}

} // namespace
} // namespace pw
