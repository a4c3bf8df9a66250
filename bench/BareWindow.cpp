// The least a windowed game can cost: an SDL window with an OpenGL ES 2 context
// as the game asks for it (RGBA 8888, no depth or stencil buffer, 1280 x 720), cleared
// and filled each frame with a number of full-screen quads of one opaque
// picture, drawn as the game draws its layers, and paced at 60 frames a second.
// The benchmarks run it beside the game: its first frame is the floor of the
// game's start, its peak memory the floor of the game's, its CPU per frame the
// floor of a frame.
//
//   pw_bare_window [--quads N] [--frames N] [--blend] [--report FILE]
//
// --report writes one line of JSON at exit: the monotonic clock (ns) at entry,
// after the first frame was presented and at exit, and the process's CPU time
// (ns) from the first frame on, with the number of frames after it.
#include <SDL.h>
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t processCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

GLuint compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

const char* const kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main()
{
    v_texCoord = a_texCoord;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

const char* const kFragment = R"(
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

} // namespace

int main(int argc, char** argv)
{
    const std::int64_t entered = monotonicNs();
    int quads = 1;
    int frames = 1;
    bool blend = false;
    std::string report;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quads" && i + 1 < argc) quads = std::atoi(argv[++i]);
        else if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (arg == "--blend") blend = true;
        else if (arg == "--report" && i + 1 < argc) report = argv[++i];
        else {
            std::fprintf(stderr, "pw_bare_window: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pw_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "pw_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);
    glUseProgram(program);

    // A 256 x 144 opaque picture, stretched over the screen as a backdrop is.
    constexpr int kPictureW = 256;
    constexpr int kPictureH = 144;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kPictureW) * kPictureH * 4);
    for (int y = 0; y < kPictureH; ++y) {
        for (int x = 0; x < kPictureW; ++x) {
            unsigned char* p = &pixels[(static_cast<std::size_t>(y) * kPictureW + x) * 4];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>(x ^ y);
            p[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPictureW, kPictureH, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    const float quad[] = {-1, -1, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 0};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glViewport(0, 0, width, height);

    std::int64_t firstFrame = 0;
    std::int64_t cpuAtFirst = 0;
    auto due = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (int q = 0; q < quads; ++q) glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        if (frame == 0) {
            // The frame has reached the screen once the rasterizer is done with it.
            glFinish();
            firstFrame = monotonicNs();
            cpuAtFirst = processCpuNs();
        }
        due += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(due);
    }
    glFinish();
    const std::int64_t cpuAfter = processCpuNs();
    const std::int64_t left = monotonicNs();
    if (!report.empty()) {
        if (FILE* out = std::fopen(report.c_str(), "w")) {
            std::fprintf(out,
                         "{\"entered_ns\":%lld,\"first_frame_ns\":%lld,\"exit_ns\":%lld,\"play_cpu_ns\":%lld,"
                         "\"play_frames\":%d}\n",
                         static_cast<long long>(entered), static_cast<long long>(firstFrame),
                         static_cast<long long>(left), static_cast<long long>(cpuAfter - cpuAtFirst), frames - 1);
            std::fclose(out);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
