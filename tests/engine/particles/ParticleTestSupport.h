// Shared by the particle tests: a render queue that claims to draw and records
// every addQuads call, and a running root whose schedules the test steps by hand
// at the game's fixed 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/RenderQueue.h"
#include "engine/core/Scheduler.h"

namespace pw::test {

class RecordingRenderQueue : public RenderQueue {
public:
    struct Call {
        Texture2D* texture;
        BlendFunc blend;
        std::vector<Quad> quads;
    };

    bool isDrawing() const override { return true; }
    void addQuads(Texture2D* texture, GLProgram*, const BlendFunc& blend, const Quad* quads,
                  std::size_t count) override
    {
        calls.push_back({texture, blend, std::vector<Quad>(quads, quads + count)});
    }

    std::vector<Call> calls;
};

class RunningRootTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        root = Node::create();
        root->onEnter();
    }
    void TearDown() override
    {
        root->onExit();
        root->removeAllChildren();
        root.reset();
        ReleasePool::getInstance().clear();
    }

    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i) Director::getInstance()->getScheduler()->update(kFrame);
    }

    RefPtr<Node> root;
};

} // namespace pw::test
