// Custom shaders live in the engine's program cache; this class only knows
// their file names and refuses to hand out programs that were never compiled.
#include "render/ShaderManager.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"

namespace pw {
namespace {

constexpr const char* kCommonVertexFile = "shader/Common_NoMVP.vsh";

// Headless runs ask for the flip shader for every white-world picture: say
// once that they get none, not once per picture.
bool glMissingLogged = false;

bool haveGL()
{
    if (GLProgram::isGLAvailable()) return true;
    if (!glMissingLogged) {
        glMissingLogged = true;
        logInfo("no GL context: custom shaders are not compiled, pictures draw with the default program");
    }
    return false;
}

} // namespace

ShaderManager* ShaderManager::getInstance()
{
    static ShaderManager instance;
    return &instance;
}

const char* ShaderManager::getCustomShaderName(CustomShaderName shader)
{
    switch (shader) {
    case FlipBlackWhite: return "FlipBlackWhite";
    case Gray: return "Gray";
    }
    return "";
}

GLProgram* ShaderManager::addShader(const std::string& name, const std::string& vertexFile,
                                    const std::string& fragmentFile)
{
    if (name.empty() || !haveGL()) return nullptr;
    GLProgram* program = GLProgramCache::getInstance().loadProgram(name, vertexFile, fragmentFile);
    if (!program) {
        logWarning("shader '" + name + "' from " + vertexFile + " and " + fragmentFile + " is not usable");
        _failedNames.insert(name);
        return nullptr;
    }
    _failedNames.erase(name);
    // The game's shaders (shader/*.fsh) all multiply the texel by the vertex
    // colour and keep its alpha.
    program->setKeepsOpacity(true);
    return program;
}

GLProgram* ShaderManager::addShader(const std::string& name)
{
    return addShader(name, kCommonVertexFile, "shader/" + name + ".fsh");
}

GLProgram* ShaderManager::getShader(const std::string& name) const
{
    if (name.empty() || !haveGL()) return nullptr;
    GLProgram* program = GLProgramCache::getInstance().getProgram(name);
    return program && program->ensureCompiled() ? program : nullptr;
}

GLProgram* ShaderManager::getOrCacheShader(const std::string& name)
{
    if (GLProgram* cached = getShader(name)) return cached;
    if (_failedNames.count(name)) return nullptr;
    return addShader(name);
}

GLProgram* ShaderManager::getOrCacheShader(CustomShaderName shader)
{
    return getOrCacheShader(std::string(getCustomShaderName(shader)));
}

GLProgram* ShaderManager::getDefaultShader() const
{
    return getShader(GLProgramCache::kPositionTextureColor);
}

} // namespace pw
