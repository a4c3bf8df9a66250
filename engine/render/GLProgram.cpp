/*
 * Builds GL shader programs and keeps them by name. A GLProgram holds on to its sources, so it can
 * be created before a GL context exists and be compiled later by ensureCompiled, or again after
 * the context was replaced. setGLAvailable counts contexts in s_context, and each program
 * remembers the count it was compiled under. GLProgramCache holds one reference per entry and
 * makes the built-in programs when they are first asked for.
 */
#include "engine/render/GLProgram.h"

#include <GLES2/gl2.h>

#include <atomic>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace pw {
namespace {

std::atomic<bool> g_glAvailable{false};

// Desktop GL 2.1 knows no precision qualifiers; GL ES needs a default one.
std::string withPrologue(const std::string& source, bool fragment)
{
    // glGetString returns null when no context is current; that case takes the desktop branch.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    bool es = version && std::string(version).find("OpenGL ES") != std::string::npos;
    if (!es) return "#version 120\n#define lowp\n#define mediump\n#define highp\n" + source;
    if (fragment) return "precision mediump float;\n" + source;
    return source;
}

unsigned compileShader(GLenum type, const std::string& source, const std::string& name)
{
    GLuint shader = glCreateShader(type);
    std::string full = withPrologue(source, type == GL_FRAGMENT_SHADER);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed character, so the string below is terminated even when the driver
        // has no log to give.
        std::vector<char> logText(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, logText.data());
        logError("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                 " does not compile: " + std::string(logText.data()));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The attribute names must match those bound in compile(), and the uniform name is looked up by
// setProjection.
const char* kVertexSource = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kTextureColorFragment = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Untextured draws still bind the renderer's white texture, so the same
// attributes work; this program ignores it.
const char* kColorFragment = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_FragColor = v_color;
}
)";

// The tint is applied before the grey is taken. The weights add up to 1, so white stays white,
// while pure red becomes 0.299. Alpha is left as it was.
const char* kGrayFragment = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    vec4 c = v_color * texture2D(u_texture, v_texCoord);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(g, g, g, c.a);
}
)";

} // namespace

// ---- GLProgram ------------------------------------------------------------------------

GLProgram::GLProgram(std::string name, std::string vertexSource, std::string fragmentSource)
    : _name(std::move(name)), _vertexSource(std::move(vertexSource)), _fragmentSource(std::move(fragmentSource))
{
}

GLProgram::~GLProgram()
{
    // A name from an earlier context may now name another program: leave it.
    if (_program != 0 && g_glAvailable && _context == s_context) glDeleteProgram(_program);
}

// Only a change from unavailable to available counts as a new context, so a lost context has to be
// reported with false before the new one is reported with true. Repeating true changes nothing.
void GLProgram::setGLAvailable(bool available)
{
    if (available && !g_glAvailable) ++s_context;
    g_glAvailable = available;
}

bool GLProgram::ensureCompiled()
{
    if (isCompiled()) return true;
    if (!g_glAvailable) return false;
    // A name from an earlier context is dropped without glDeleteProgram, since it could belong to
    // something else now. The cached locations go with it because they were valid for that program
    // alone.
    _program = 0;
    _uniformLocations.clear();
    return compile();
}

bool GLProgram::isGLAvailable()
{
    return g_glAvailable;
}

// Without GL the program is returned uncompiled and its sources are not checked yet. With GL, a
// compile or link failure gives null. The result is autoreleased, so a caller that keeps it must
// retain it.
GLProgram* GLProgram::createWithSources(const std::string& name, const std::string& vertexSource,
                                        const std::string& fragmentSource)
{
    auto* program = new GLProgram(name, vertexSource, fragmentSource);
    if (g_glAvailable && !program->compile()) {
        delete program;
        return nullptr;
    }
    program->autorelease();
    return program;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile)
{
    FileUtils& files = FileUtils::getInstance();
    // A shader far beyond any real one would keep the driver's compiler busy
    // for a minute; it is refused unread.
    std::string vertex = files.getStringFromFile(vertexFile, readLimit::kShader);
    std::string fragment = files.getStringFromFile(fragmentFile, readLimit::kShader);
    if (vertex.empty() || fragment.empty()) {
        logError("shader files missing or empty: " + vertexFile + ", " + fragmentFile);
        return nullptr;
    }
    return createWithSources(vertexFile + "+" + fragmentFile, vertex, fragment);
}

// Members are set only after a successful link, so a failure leaves them as they were. The program
// current on entry is current again on return.
bool GLProgram::compile()
{
    GLuint vs = compileShader(GL_VERTEX_SHADER, _vertexSource, _name);
    if (!vs) return false;
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, _fragmentSource, _name);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at link time, so they are bound before glLinkProgram. Fixed numbers
    // let the same vertex attribute setup serve each program compiled here.
    glBindAttribLocation(program, kAttribPosition, "a_position");
    glBindAttribLocation(program, kAttribColor, "a_color");
    glBindAttribLocation(program, kAttribTexCoord, "a_texCoord");
    glLinkProgram(program);
    // GL only marks attached shaders for deletion; they live on until the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> logText(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, logText.data());
        logError("shader " + _name + " does not link: " + std::string(logText.data()));
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    _context = s_context;
    // glUniform1i acts on the current program, so this one is bound briefly to point its sampler
    // at texture unit 0. A program that does not use the sampler reports −1 and is skipped.
    glUseProgram(_program);
    GLint sampler = glGetUniformLocation(_program, kUniformTexture);
    if (sampler >= 0) glUniform1i(sampler, 0);
    // A program compiled while a frame is drawn must not take over the draws
    // the renderer believes bound.
    glUseProgram(static_cast<GLuint>(previous));
    return true;
}

int GLProgram::getUniformLocation(const std::string& uniform) const
{
    if (_program == 0) return -1;
    auto it = _uniformLocations.find(uniform);
    if (it != _uniformLocations.end()) return it->second;
    int location = glGetUniformLocation(_program, uniform.c_str());
    // A location of −1 is cached too, so a name the shader lacks is asked for once. Nothing is
    // cached before compilation, which leaves later lookups free to succeed.
    _uniformLocations.emplace(uniform, location);
    return location;
}

void GLProgram::use() const
{
    if (_program != 0) glUseProgram(_program);
}

// Leaves this program bound. The value is kept by GL alone: on an uncompiled program it is
// dropped, and after a recompile it has to be set again.
void GLProgram::setUniform(const std::string& uniform, float value) const
{
    int location = getUniformLocation(uniform);
    if (location < 0) return;
    use();
    glUniform1f(location, value);
}

void GLProgram::setUniform(const std::string& uniform, float x, float y, float z, float w) const
{
    int location = getUniformLocation(uniform);
    if (location < 0) return;
    use();
    glUniform4f(location, x, y, z, w);
}

// Unlike setUniform this does not bind the program, so the caller must have called use() first;
// otherwise the matrix would go to whichever program is current. The matrix is read column by
// column.
void GLProgram::setProjection(const float matrix[16]) const
{
    int location = getUniformLocation(kUniformProjection);
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

// ---- GLProgramCache ---------------------------------------------------------------------

GLProgramCache& GLProgramCache::getInstance()
{
    // Never destroyed: a back end torn down during static destruction still clears it.
    static GLProgramCache* cache = new GLProgramCache();
    return *cache;
}

GLProgram* GLProgramCache::makeBuiltIn(const std::string& name)
{
    GLProgram* program = nullptr;
    if (name == kPositionTextureColor) program = GLProgram::createWithSources(name, kVertexSource, kTextureColorFragment);
    if (name == kPositionColor) program = GLProgram::createWithSources(name, kVertexSource, kColorFragment);
    if (name == kGray) program = GLProgram::createWithSources(name, kVertexSource, kGrayFragment);
    // Holds for these three because their output alpha is the vertex alpha, times the texture's
    // where one is sampled.
    if (program) program->setKeepsOpacity(true);
    return program;
}

// The pointer is borrowed: the cache owns the reference, and a caller that outlives the entry must
// retain it. A built-in that fails to compile is not stored, so the next request tries again.
GLProgram* GLProgramCache::getProgram(const std::string& name)
{
    auto it = _programs.find(name);
    if (it != _programs.end()) return it->second;
    GLProgram* builtIn = makeBuiltIn(name);
    if (!builtIn) return nullptr;
    addProgram(builtIn, name);
    return builtIn;
}

bool GLProgramCache::addProgram(GLProgram* program, const std::string& name)
{
    if (!program) return false;
    // Retained before the old entry is released, so adding the same program again under its name
    // goes from one reference to two and back, never through zero.
    program->retain();
    auto [it, inserted] = _programs.try_emplace(name, program);
    if (!inserted) {
        it->second->release();
        it->second = program;
    }
    return true;
}

// Replaces whatever is stored under the name, built-ins included. If loading fails, the old entry
// stays.
GLProgram* GLProgramCache::loadProgram(const std::string& name, const std::string& vertexFile,
                                       const std::string& fragmentFile)
{
    GLProgram* program = GLProgram::createWithFilenames(vertexFile, fragmentFile);
    if (!program) return nullptr;
    addProgram(program, name);
    return program;
}

// A built-in removed here is made afresh by the next getProgram.
void GLProgramCache::removeProgram(const std::string& name)
{
    auto it = _programs.find(name);
    if (it == _programs.end()) return;
    it->second->release();
    _programs.erase(it);
}

// Gives up the cache's references only; a program retained elsewhere lives on.
void GLProgramCache::clear()
{
    for (auto& [name, program] : _programs) program->release();
    _programs.clear();
}

} // namespace pw
