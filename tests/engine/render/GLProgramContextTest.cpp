// A program belongs to the GL context it was compiled in. When the window's
// context is made again (the launch sizes the window twice), an old program
// held by a sprite must neither delete the name the new context gave another
// program nor draw with a dead name: it is compiled again when next drawn.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "engine/base/RefPtr.h"
#include "engine/base/ReleasePool.h"
#include "engine/render/GLProgram.h"
#include "tests/engine/render/OffscreenGLTest.h"

namespace pw {
namespace {

using GLProgramContextTest = test::OffscreenGLTest;

const char* const kVertex = "attribute vec4 a_position; uniform mat4 u_projection;"
                            "void main() { gl_Position = u_projection * a_position; }";
const char* const kFragment = "void main() { gl_FragColor = vec4(1.0); }";

// The back end turns GL off and on again around a new context.
void beginNewContext()
{
    GLProgram::setGLAvailable(false);
    GLProgram::setGLAvailable(true);
}

TEST_F(GLProgramContextTest, AnOldProgramLeavesTheNewContextsNamesAlone)
{
    RefPtr<GLProgram> old(GLProgram::createWithSources("old", kVertex, kFragment));
    ASSERT_TRUE(old && old->isCompiled());
    const unsigned oldName = old->getProgramName();
    beginNewContext();
    EXPECT_FALSE(old->isCompiled());
    old = nullptr;
    ReleasePool::getInstance().clear(); // gone now; its name may be another program's
    EXPECT_TRUE(glIsProgram(oldName));
}

TEST_F(GLProgramContextTest, AnOldProgramIsCompiledAgainWithoutTakingTheBinding)
{
    RefPtr<GLProgram> held(GLProgram::createWithSources("held", kVertex, kFragment));
    ASSERT_TRUE(held);
    beginNewContext();
    GLint before = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &before);
    ASSERT_TRUE(held->ensureCompiled());
    EXPECT_TRUE(held->isCompiled());
    GLint after = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &after);
    EXPECT_EQ(after, before);
}

} // namespace
} // namespace pw
