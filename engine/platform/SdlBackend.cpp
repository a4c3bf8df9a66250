// The desktop back end: an SDL window with an OpenGL ES 2 context (desktop GL 2.1
// where ES is missing), SDL input turned into engine touches and keys, and the
// window's lifecycle turned into background and foreground.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/RenderQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/platform/SdlGameControllers.h"
#include "engine/platform/SdlKeyMap.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"

namespace pw {
namespace {

// The mouse acts as one touch with its own id, so desktop play uses the same
// listeners as a phone.
constexpr intptr_t kMouseTouchId = -1;


// createWindow starts SDL, opens the window and its context, then builds the renderer that
// getRenderQueue hands out. After that a frame runs through pollEvents, the director's drawing,
// present and waitForNextFrame. Window, context and renderer live and die together in closeWindow,
// while SDL and the extra hold on the GL library last until shutdown.
class SdlBackend final : public PlatformBackend {
public:
    ~SdlBackend() override { shutdown(); }

    bool isHeadless() const override { return false; }
    bool hasWindow() const override { return _window != nullptr; }
    Size getFrameSize() const override { return _frameSize; }
    // Never null: until a renderer exists the plain queue stands in, so the director can still
    // visit the scene.
    RenderQueue* getRenderQueue() override
    {
        if (_renderer) return _renderer.get();
        return &_queue;
    }

    bool createWindow(const WindowConfig& config) override
    {
        // The recursion goes one level deep, because closeWindow clears _window and the second
        // call falls through to the creation path.
        if (_window && _framesPresented == 0) {
            // Resized before anything was shown (the launch sizes the view twice):
            // make it again at the final size, since some drivers (offscreen among
            // them) keep the first size for the GL surface.
            WindowConfig again = config;
            if (again.title.empty()) again.title = _title;
            closeWindow();
            return createWindow(again);
        }
        // A window that has already been shown keeps its context and GL objects. Just the size is
        // taken from config here; title, vsync and buffer bits stay as they were.
        if (_window) {
            SDL_SetWindowSize(_window, static_cast<int>(config.frameSize.width),
                              static_cast<int>(config.frameSize.height));
            SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            updateFrameSize();
            return true;
        }
        // Kept so that a remake whose config has no title can reuse it.
        _title = config.title;
        // SDL outlives the window, so a remake skips this. A failed start leaves the flag false
        // and the next call tries again.
        if (!_sdlStarted) {
            if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
                logError(std::string("cannot start the video system: ") + SDL_GetError());
                return false;
            }
            _sdlStarted = true;
        }
        if (!openWindow(config, true) && !openWindow(config, false)) {
            logError(std::string("cannot open a window with OpenGL: ") + SDL_GetError());
            return false;
        }
        if (!_glLibraryHeld) {
            // One more hold on the GL library the window loaded: a window made
            // again (the launch resizes before the first frame) then keeps the
            // driver and its display instead of unloading and starting them anew.
            _glLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
        }
        // Acts on the current context, which SDL_GL_CreateContext has set, so it must come after
        // openWindow. A refusal is ignored, since waitForNextFrame paces the loop anyway.
        SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
        _renderer = std::make_unique<GLRenderer>();
        if (!_renderer->init()) {
            _renderer.reset();
            return false;
        }
        // Needs the renderer in place, because it also passes on the drawable size.
        updateFrameSize();
        _controllers.start("config/gamecontrollerdb.txt");
        // Starts the pacing clock here, so the first wait is measured from the window's creation.
        _lastFrame = std::chrono::steady_clock::now();
        return true;
    }

    void pollEvents(PlatformEventSink& sink) override
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handleEvent(event, sink);
    }

    void present() override
    {
        if (!_window) return;
        SDL_GL_SwapWindow(_window);
        // From the first swap on, createWindow resizes this window instead of making it again.
        ++_framesPresented;
    }

    bool saveScreenshot(const std::string& path) override
    {
        if (!_renderer) {
            logError("no picture to save as " + path + ": there is no GL context");
            return false;
        }
        // After a swap the back buffer's contents are undefined, so the scene is drawn afresh
        // before it is read.
        Director::getInstance()->drawScene();
        Image image = _renderer->readScreen();
        // The frame is opaque whatever the alpha left in the buffer says.
        std::vector<std::uint8_t> pixels = image.takeData();
        // Four bytes a pixel with alpha last: indices 3, 7, 11 and so on.
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        Image opaque(image.getWidth(), image.getHeight(), std::move(pixels), false);
        return opaque.saveToPNG(path);
    }

    void waitForNextFrame(double intervalSeconds) override
    {
        // Vsync usually paces us; sleep off what is left when it does not.
        auto due = _lastFrame + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(intervalSeconds));
        auto now = std::chrono::steady_clock::now();
        if (due > now) std::this_thread::sleep_for(due - now);
        // Counting from the due time keeps the average rate steady. With a 16 ms interval, a frame
        // due at 16 but reached at 20 leaves the next one due at 32, not 36. After a long stall
        // the debt is capped at 100 ms: reached at 500, the clock is set to 400, so a few frames
        // run without sleep and not dozens.
        _lastFrame = std::max(due, now - std::chrono::milliseconds(100));
    }

    void setFullscreen(bool fullscreen) override
    {
        // Toggling is right only when the state differs; asking twice for the same mode changes
        // nothing.
        if (_window && fullscreen != isFullscreen()) toggleFullscreen();
    }

    bool isFullscreen() const override
    {
        // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts.
        return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

    void setWindowIcon(const std::string& imagePath) override
    {
        if (!_window) return;
        SDL_Surface* icon = IMG_Load(imagePath.c_str());
        if (!icon) {
            logWarning("window icon " + imagePath + " cannot be read: " + IMG_GetError());
            return;
        }
        SDL_SetWindowIcon(_window, icon);
        // SDL copies the picture into the window, so the surface is still ours to free.
        SDL_FreeSurface(icon);
    }

    void setControllerDeadZone(float deadZone) override { _controllers.setDeadZone(deadZone); }
    void addControllerMappings(const std::string& mappingFile) override { _controllers.addMappings(mappingFile); }

    // Also run by the destructor. The order matters: the window goes before the GL library, and
    // controllers stop before SDL_Quit. The flags keep the library release and SDL_Quit from
    // running twice.
    void shutdown() override
    {
        closeWindow();
        if (_glLibraryHeld) SDL_GL_UnloadLibrary();
        _glLibraryHeld = false;
        _controllers.stop();
        if (_sdlStarted) SDL_Quit();
        _sdlStarted = false;
    }

private:
    void closeWindow()
    {
        // GL objects go before the context that owns them.
        GLProgramCache::getInstance().clear();
        _renderer.reset();
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        // Cleared pointers make a second call harmless, and the zero count marks the next window
        // as not yet shown.
        _context = nullptr;
        _window = nullptr;
        _framesPresented = 0;
    }

    // One attempt with one kind of context. On failure both _window and _context are null, so the
    // caller can try the other kind from a clean state.
    bool openWindow(const WindowConfig& config, bool glesContext)
    {
        // Attributes are global to SDL and are read when the window and context are made. Without
        // the reset, the ES profile of a failed first try would carry over into the desktop
        // attempt.
        SDL_GL_ResetAttributes();
        if (glesContext) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        } else {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        }
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, config.gl.redBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, config.gl.greenBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, config.gl.blueBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, config.gl.alphaBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.gl.depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, config.gl.stencilBits);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
        _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(config.frameSize.width),
                                   static_cast<int>(config.frameSize.height), flags);
        if (!_window) return false;
        _context = SDL_GL_CreateContext(_window);
        if (!_context) {
            SDL_DestroyWindow(_window);
            _window = nullptr;
            return false;
        }
        if (!glesContext) logInfo("OpenGL ES is not available; using desktop OpenGL 2.1");
        return true;
    }

    // Two sizes are kept apart: _frameSize is in window units, as mouse positions are, while the
    // renderer needs real pixels. On a display with a scale of 2, a 1280x720 window can have a
    // 2560x1440 drawable.
    void updateFrameSize()
    {
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        _frameSize = Size{static_cast<float>(w), static_cast<float>(h)};
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(_window, &dw, &dh);
        if (_renderer) _renderer->setDrawableSize(dw, dh);
    }

    Vec2 toDesign(float windowX, float windowY) const
    {
        return Director::getInstance()->getView().frameToDesign(Vec2{windowX, windowY});
    }

    void toggleFullscreen()
    {
        // The desktop mode keeps the screen's resolution. The new size comes back as a
        // size-changed event, which updates _frameSize and tells the sink.
        SDL_SetWindowFullscreen(_window, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    void handleEvent(const SDL_Event& event, PlatformEventSink& sink)
    {
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        // Controllers see each event first, and one they claim goes no further.
        if (_controllers.handleEvent(event, *dispatcher)) return;
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: sink.onQuitRequested(); break;
        case SDL_APP_WILLENTERBACKGROUND: sink.onEnterBackground(); break;
        case SDL_APP_DIDENTERFOREGROUND: sink.onEnterForeground(); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            // Minimizing can bring both events, so the sink may hear of the background twice in a
            // row.
            case SDL_WINDOWEVENT_FOCUS_LOST: sink.onEnterBackground(); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED: sink.onEnterForeground(); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                updateFrameSize();
                // An empty size is stored but not reported, which spares listeners a view with no
                // area.
                if (_frameSize.width > 0 && _frameSize.height > 0) sink.onFrameResized(_frameSize);
                break;
            default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool pressed = event.type == SDL_KEYDOWN;
            SDL_Keycode key = event.key.keysym.sym;
            // The repeat test keeps a held key from flipping the mode back and forth. The press
            // that toggles is not passed on to the game.
            if (pressed && !event.key.repeat &&
                (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))) {
                toggleFullscreen();
                break;
            }
            // Held keys repeat on the desktop; the game wants one press per press.
            if (event.key.repeat) break;
            KeyCode code = keyCodeFromSdl(key);
            // Keys without an engine code are dropped.
            if (code != KeyCode::KEY_NONE) dispatcher->dispatchKeyboard(code, pressed);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; those carry SDL_TOUCH_MOUSEID and are
            // skipped, since the finger events below already report the same touch.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                _mouseDown = true;
                dispatcher->handleTouchesBegin({{kMouseTouchId, toDesign(static_cast<float>(event.button.x),
                                                                         static_cast<float>(event.button.y))}});
            }
            break;
        case SDL_MOUSEMOTION:
            // Movement with no button held is hovering, which a touch screen does not have.
            if (_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
                dispatcher->handleTouchesMove({{kMouseTouchId, toDesign(static_cast<float>(event.motion.x),
                                                                        static_cast<float>(event.motion.y))}});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so each end has its begin.
            if (event.button.button == SDL_BUTTON_LEFT && _mouseDown && event.button.which != SDL_TOUCH_MOUSEID) {
                _mouseDown = false;
                dispatcher->handleTouchesEnd({{kMouseTouchId, toDesign(static_cast<float>(event.button.x),
                                                                       static_cast<float>(event.button.y))}});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            Vec2 design = toDesign(event.tfinger.x * _frameSize.width, event.tfinger.y * _frameSize.height);
            // The finger's own id keeps several fingers apart; each event carries one. A finger at
            // x 0.5 in a window 1280 wide is at 640 before the change to design coordinates.
            std::vector<TouchPoint> points{{static_cast<intptr_t>(event.tfinger.fingerId), design}};
            if (event.type == SDL_FINGERDOWN) dispatcher->handleTouchesBegin(points);
            else if (event.type == SDL_FINGERMOTION) dispatcher->handleTouchesMove(points);
            else dispatcher->handleTouchesEnd(points);
            break;
        }
        default: break;
        }
    }

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _sdlStarted = false;
    bool _glLibraryHeld = false;
    // True between a left press and its release, while the mouse touch is active.
    bool _mouseDown = false;
    Size _frameSize;
    RenderQueue _queue;
    std::unique_ptr<GLRenderer> _renderer;
    SdlGameControllers _controllers;
    std::string _title;
    // Swaps since this window was made; zero lets createWindow replace it.
    std::uint64_t _framesPresented = 0;
    // The time the last frame was due, or at most 100 ms before the last wait began, rather than
    // when it was shown.
    std::chrono::steady_clock::time_point _lastFrame;
};

} // namespace

// The caller owns the result. No window exists until createWindow is called.
std::unique_ptr<PlatformBackend> createSdlBackend()
{
    return std::make_unique<SdlBackend>();
}

} // namespace pw
