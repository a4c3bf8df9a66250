// The scene stack as the game uses it: the selection screen under a level, a
// level replaced by the next, two changes within one frame. Changes take effect
// at the start of the next frame; the old scene exits before the new one enters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using namespace pw;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    void TearDown() override { Director::getInstance()->reset(); }

    Scene* scene(const std::string& name)
    {
        Scene* s = Scene::create();
        s->setName(name);
        s->setOnEnterCallback([this, name] { log.push_back("enter " + name); });
        s->setOnExitCallback([this, name] { log.push_back("exit " + name); });
        return s;
    }
    std::vector<std::string> step()
    {
        Director::getInstance()->mainLoop();
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    using Log = std::vector<std::string>;
    Log log;
};

} // namespace

TEST_F(DirectorTest, PushPopReplaceEnterAndExitInOrder)
{
    Director* director = Director::getInstance();
    director->runWithScene(scene("select"));
    EXPECT_EQ(director->getRunningScene(), nullptr); // not before the next frame
    EXPECT_EQ(step(), (Log{"enter select"}));

    Scene* select = director->getRunningScene();
    director->pushScene(scene("level"));
    EXPECT_EQ(director->getRunningScene(), select);
    EXPECT_EQ(step(), (Log{"exit select", "enter level"}));
    EXPECT_EQ(director->getSceneCount(), 2u);

    // Leaving a level runs the selection screen's enter again.
    director->popScene();
    EXPECT_EQ(step(), (Log{"exit level", "enter select"}));
    EXPECT_EQ(director->getRunningScene(), select);

    director->replaceScene(scene("main"));
    EXPECT_EQ(step(), (Log{"exit select", "enter main"}));
    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_EQ(step(), Log{});
}

TEST_F(DirectorTest, SeveralChangesInOneFrameOnlyEnterTheFinalTop)
{
    Director* director = Director::getInstance();
    director->runWithScene(scene("root"));
    step();
    director->pushScene(scene("a"));
    director->pushScene(scene("b"));
    EXPECT_EQ(step(), (Log{"exit root", "enter b"})); // a never entered

    // Pop then push within one frame.
    director->popScene();
    director->pushScene(scene("c"));
    EXPECT_EQ(step(), (Log{"exit b", "enter c"}));
    EXPECT_EQ(director->getSceneCount(), 3u);

    director->popToRootScene();
    EXPECT_EQ(step(), (Log{"exit c", "enter root"}));
    EXPECT_EQ(director->getSceneCount(), 1u);

    director->popScene();
    step();
    EXPECT_TRUE(director->isEndRequested());
}

TEST_F(DirectorTest, ACoveredSceneIsFrozenAndAPoppedSceneIsReleased)
{
    Director* director = Director::getInstance();
    Scene* select = scene("select");
    int ticks = 0;
    director->runWithScene(select);
    step();
    select->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    step();
    EXPECT_EQ(ticks, 1);

    Scene* level = scene("level");
    level->retain(); // watch it
    director->pushScene(level);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(ticks, 1); // covered from the first frame after the push
    director->popScene();
    step();
    EXPECT_EQ(ticks, 2);
    ReleasePool::getInstance().clear();
    EXPECT_EQ(level->getReferenceCount(), 1u); // only our watch is left
    EXPECT_FALSE(level->isRunning());
    level->release();
}

TEST_F(DirectorTest, StoppedLoopFreezesTime)
{
    Director* director = Director::getInstance();
    Scene* s = scene("s");
    int ticks = 0;
    director->runWithScene(s);
    step();
    s->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    director->stopAnimation();
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(ticks, 0);
    director->startAnimation();
    step();
    EXPECT_EQ(ticks, 1);
}
