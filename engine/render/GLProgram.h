// A shader program: vertex and fragment source with the engine's fixed attribute
// slots (position 0, colour 1, texture coordinate 2) and standard uniforms
// ("u_projection", the 4x4 projection matrix, and "u_texture", the sampler).
// Headless a program keeps its sources only; with a GL context it is compiled at
// creation, and one that fails is logged and never handed out. A program belongs
// to the context it was compiled in: when the window's context is made again,
// holders of an old program get it compiled anew (ensureCompiled), and an old
// program never deletes a name that now belongs to the new context.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace pw {

class GLProgram : public Ref {
public:
    static constexpr int kAttribPosition = 0;
    static constexpr int kAttribColor = 1;
    static constexpr int kAttribTexCoord = 2;
    static constexpr const char* kUniformProjection = "u_projection";
    static constexpr const char* kUniformTexture = "u_texture";

    // Null when GL is there and the sources do not compile or link.
    static GLProgram* createWithSources(const std::string& name, const std::string& vertexSource,
                                        const std::string& fragmentSource);
    // Reads the two files through the file utilities; null when one is missing.
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    ~GLProgram() override;

    const std::string& getName() const { return _name; }
    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }

    // GL side; all false/0/-1 without a context or from an earlier context.
    bool isCompiled() const { return _program != 0 && _context == s_context; }
    // Compiles a program made headless or in an earlier context; false when
    // there is no context or the sources fail. Leaves the bound program as it was.
    bool ensureCompiled();
    unsigned getProgramName() const { return _program; }
    int getUniformLocation(const std::string& uniform) const;
    void use() const;
    void setUniform(const std::string& uniform, float value) const;
    void setUniform(const std::string& uniform, float x, float y, float z, float w) const;
    void setProjection(const float matrix[16]) const;

    // Whether the program's output is opaque wherever its texel and its vertex
    // colour are (it multiplies them, as the built-ins do): then the renderer
    // may draw such quads without blending, which is the same picture.
    bool keepsOpacity() const { return _keepsOpacity; }
    void setKeepsOpacity(bool keeps) { _keepsOpacity = keeps; }

    // Whether programs are compiled now: the GL back end sets it while a context
    // is current. Each time it turns on, a new context has begun.
    static void setGLAvailable(bool available);
    static bool isGLAvailable();

private:
    GLProgram(std::string name, std::string vertexSource, std::string fragmentSource);
    bool compile();

    std::string _name;
    std::string _vertexSource;
    std::string _fragmentSource;
    unsigned _program = 0;
    // The context _program was made in (see setGLAvailable).
    unsigned _context = 0;
    bool _keepsOpacity = false;
    mutable std::unordered_map<std::string, int> _uniformLocations;

    static inline unsigned s_context = 0;
};

// Programs by name. The built-in ones are "PositionTextureColor" (the default for
// sprites), "PositionColor" (solid colour) and "Gray" (pictures in grey).
class GLProgramCache {
public:
    static constexpr const char* kPositionTextureColor = "PositionTextureColor";
    static constexpr const char* kPositionColor = "PositionColor";
    static constexpr const char* kGray = "Gray";

    static GLProgramCache& getInstance();

    // Null when unknown; the built-ins are made on first request.
    GLProgram* getProgram(const std::string& name);
    // False (and not cached) for a null program.
    bool addProgram(GLProgram* program, const std::string& name);
    // Loads "name" from a vertex and a fragment file and caches it; null on failure.
    GLProgram* loadProgram(const std::string& name, const std::string& vertexFile, const std::string& fragmentFile);
    void removeProgram(const std::string& name);
    // Drops every program (their GL objects go with them); done when the context is lost.
    void clear();

private:
    GLProgramCache() = default;
    GLProgram* makeBuiltIn(const std::string& name);
    std::unordered_map<std::string, GLProgram*> _programs; // retained
};

} // namespace pw
