// The game's custom shaders: compiled from "shader/Common_NoMVP.vsh" and
// "shader/<name>.fsh" on first request and kept in the engine's program cache
// under their names. The white world draws most pictures with FlipBlackWhite.
#pragma once

#include <string>
#include <unordered_set>

namespace pw {

class GLProgram;

class ShaderManager {
public:
    enum CustomShaderName : int {
        FlipBlackWhite = 0,
        Gray = 1,
    };

    static ShaderManager* getInstance();
    // "FlipBlackWhite", "Gray"; "" for any other value.
    static const char* getCustomShaderName(CustomShaderName shader);

    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;

    // Compiles and links the two files (attributes position, colour, texture
    // coordinate at 0, 1, 2) and caches the program under `name`. Null when a
    // file is missing or does not compile, and without a GL context, where
    // nothing can compile: callers then draw with the default program.
    GLProgram* addShader(const std::string& name, const std::string& vertexFile, const std::string& fragmentFile);
    GLProgram* addShader(const std::string& name);
    // The compiled program cached under the name, or null.
    GLProgram* getShader(const std::string& name) const;
    // A name whose files failed once is not tried again here (every white-world
    // picture asks); addShader always tries.
    GLProgram* getOrCacheShader(const std::string& name);
    GLProgram* getOrCacheShader(CustomShaderName shader);

    GLProgram* getFlipBlackWhiteShader() { return getOrCacheShader(FlipBlackWhite); }
    GLProgram* getGrayShader() { return getOrCacheShader(Gray); }
    // The engine's textured program; null without a GL context.
    GLProgram* getDefaultShader() const;

private:
    ShaderManager() = default;

    std::unordered_set<std::string> _failedNames;
};

} // namespace pw
