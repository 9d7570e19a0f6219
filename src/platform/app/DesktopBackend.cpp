// The SDL2 window and GL context, event translation into Input (gamepads too), the frame clock and
// presenting.
#include "platform/app/DesktopBackend.h"

#include "platform/app/FramePacer.h"
#include "platform/app/SdlClipboard.h"
#include "platform/app/SdlGamepads.h"
#include "platform/app/SdlUrlOpener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gallery/Gallery.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <utility>

namespace moto {
namespace {

// Opens an SDL window with a GL context and runs the game's frames through it. create() acquires
// things step by step into an Impl whose destructor releases whatever was acquired, so a failing
// step just returns. The frame loop calls pumpEvents(), frameDelta() and present() in that order:
// the first turns SDL events into Input and refreshes the screen size, the second moves the frame
// clock on, and the third swaps buffers and measures its wait from that clock. The minimized flag,
// set by the first, makes the other two idle.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

std::string keyName(SDL_Keycode key) {
    if (key == SDLK_AC_BACK) return "Escape";  // a phone's back key
    std::string name = SDL_GetKeyName(key);
    std::erase(name, ' ');  // "Left Shift" -> "LeftShift"
    return name;
}

}  // namespace

struct DesktopBackend::Impl {
    Engine& engine;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Renderer> renderer;
    SDL_Sensor* accelerometer = nullptr;
    bool videoStarted = false;
    bool sensorStarted = false;
    bool minimized = false;
    bool textInput = false;
    Uint64 frameStart = 0;
    bool vsync = true;       // frames held to a rate
    bool swapWaits = false;  // by the display's own vsync, where it gives it
    int refreshRate = 0;     // of the window's display, 0 when it does not say
    FramePacer pacer;
    // SDL's touch and finger ids mapped to the small ids the game sees. An entry lives from finger
    // down to finger up.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    SdlUrlOpener urlOpener;
    SdlClipboard clipboard;
    std::unique_ptr<SdlGamepads> gamepads;

    explicit Impl(Engine& e) : engine(e) {}

    ~Impl() {
        // Reset by hand, because members are otherwise destroyed only after this body, when the
        // context and SDL's subsystems are already gone.
        gamepads.reset();
        renderer.reset();  // its GL objects go while the context is still there
        if (UrlOpener::current() == &urlOpener) UrlOpener::setCurrent(nullptr);
        if (Clipboard::current() == &clipboard) Clipboard::setCurrent(nullptr);
        if (accelerometer) SDL_SensorClose(accelerometer);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // Only our subsystems: the audio layer may still use SDL.
        if (sensorStarted) SDL_QuitSubSystem(SDL_INIT_SENSOR);
        if (videoStarted) SDL_QuitSubSystem(kSubsystems);
    }

    void updateScreen(bool dpiToo) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        engine.screen().setSize(w, h);
        // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so a non-zero
        // result covers both kinds of fullscreen.
        engine.screen().setFullscreen((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
        // The per-frame call in pumpEvents() skips this display query; size and display changes
        // and fullscreen switches ask for it. If the display is unknown or gives no figure, 96 dpi
        // is used.
        if (dpiToo) {
            float dpi = 0.0f;
            const int display = SDL_GetWindowDisplayIndex(window);
            engine.screen().setDpi(
                display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 ? dpi : 96.0f);
        }
    }

    /// Window points to drawable pixels with the origin at the bottom left.
    glm::vec2 toPixels(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const Screen& s = engine.screen();
        // The drawable can have more pixels than the window has points. For a 1280x720 window with
        // a 2560x1440 drawable the scale is 2, and the point (10, 20) becomes (20, 1439 - 40),
        // which is (20, 1399). A window of size zero gets scale 1 instead of a division by zero.
        const float sx = ww > 0 ? static_cast<float>(s.width()) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(s.height()) / static_cast<float>(wh) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(s.height() - 1) - static_cast<float>(y) * sy};
    }

    // Only a finger-down event may allocate. A move or lift of a finger that is not in the map
    // gives -1, and handle() drops it.
    int fingerId(SDL_TouchID touch, SDL_FingerID finger, bool allocate) {
        const auto key = std::make_pair(touch, finger);
        if (auto it = fingers.find(key); it != fingers.end()) return it->second;
        if (!allocate) return -1;
        // The lowest free id, like a phone's finger ids.
        int id = 0;
        // With fingers 0, 1 and 2 down, lifting 1 makes the next finger 1 again. The search ends
        // at the map's size at the latest, since that many fingers cannot hold more ids.
        while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; }))
            ++id;
        fingers[key] = id;
        return id;
    }

    /// A new GL context in place of the old one, which is deleted first, as a phone does: the
    /// renderer then forgets its objects without a GL call, and makes them again in the new
    /// context at its next frame.
    bool replaceContext(std::string& error) {
        if (context) SDL_GL_DeleteContext(context);
        context = nullptr;
        if (renderer) renderer->contextLost();
        context = SDL_GL_CreateContext(window);
        if (!context) {
            error = SDL_GetError();
            return false;
        }
        if (SDL_GL_MakeCurrent(window, context) != 0) {
            error = SDL_GetError();
            return false;
        }
        swapWaits = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0 && vsync;
        return true;
    }

    void toggleFullscreen() {
        // Asks the window itself and not a stored flag, so a switch made by the window manager is
        // taken into account.
        const bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        setFullscreen(on);
    }

    void setFullscreen(bool on) {
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::error("fullscreen could not be switched ", on ? "on" : "off", ": ", SDL_GetError());
        }
        updateScreen(true);
    }

    void handle(const SDL_Event& e, Input* input, bool& quit) {
        if (gamepads && gamepads->handle(e)) return;
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            // The phone ends the app: everything is written now, then the run stops as when the
            // window closes.
            case SDL_APP_TERMINATING:
                engine.appEvent(AppEvent::Terminating);
                quit = true;
                break;
            case SDL_APP_LOWMEMORY:
                engine.appEvent(AppEvent::LowMemory);
                break;
            case SDL_APP_DIDENTERBACKGROUND:
                engine.appEvent(AppEvent::DidEnterBackground);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
                engine.appEvent(AppEvent::WillEnterForeground);
                break;
            // SDL's word that the GL context could not be kept while the app was away. On a phone
            // SDL has already made a new one current in its place: the renderer only has to
            // forget the old one's objects. Otherwise the window makes the new one itself.
            case SDL_RENDER_DEVICE_RESET: {
                SDL_GLContext current = SDL_GL_GetCurrentContext();
                if (current && current != context) {
                    context = current;
                    if (renderer) renderer->contextLost();
                } else if (std::string error; !replaceContext(error)) {
                    Log::error("the GL context could not be made again: ", error);
                    quit = true;
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimized = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimized = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        updateScreen(true);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                minimized = true;
                engine.appEvent(AppEvent::WillEnterBackground);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                minimized = false;
                engine.appEvent(AppEvent::DidEnterForeground);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.repeat) break;
                const SDL_Keycode key = e.key.keysym.sym;
                if (down && (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) &&
                                                 (e.key.keysym.mod & KMOD_ALT)))) {
                    toggleFullscreen();
                }
                if (down && key == SDLK_F3 && renderer)
                    renderer->setFrameTimeOverlay(!renderer->frameTimeOverlay());
                if (input) input->queueKey(keyName(key), down);
                break;
            }
            case SDL_TEXTINPUT:
                if (input) input->queueText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (input && e.motion.which != SDL_TOUCH_MOUSEID)
                    input->queueMouseMove(toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                if (input && e.wheel.which != SDL_TOUCH_MOUSEID) {
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    input->queueMouseWheel(
                        glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touches arrive as finger events; SDL's mouse copies of them are dropped.
                if (!input || e.button.which == SDL_TOUCH_MOUSEID) break;
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
                if (button < 0) break;
                input->queueMouseMove(toPixels(e.button.x, e.button.y));
                input->queueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!input) break;
                const int id = fingerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                const Screen& s = engine.screen();
                const glm::vec2 pos(e.tfinger.x * static_cast<float>(s.width()),
                                    (1.0f - e.tfinger.y) * static_cast<float>(s.height()));
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                input->queueTouch(id, pos, phase);
                if (e.type == SDL_FINGERUP) fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
                break;
            }
            case SDL_DROPFILE:
                // A picture dragged onto the window is the player's pick from the gallery.
                if (Gallery* gallery = engine.service<Gallery>(); gallery && e.drop.file) {
                    gallery->queuePicked(e.drop.file);
                }
                SDL_free(e.drop.file);
                break;
            case SDL_SENSORUPDATE:
                if (input && accelerometer && e.sensor.which == SDL_SensorGetInstanceID(accelerometer)) {
                    // SDL reports m/s² with +Y up when the phone rests upright; the game reads g
                    // with gravity pulling down the screen, as (0, -1, 0).
                    const glm::vec3 reading(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]);
                    input->setAcceleration(-reading / SDL_STANDARD_GRAVITY);
                }
                break;
            default:
                break;
        }
    }
};

DesktopBackend::DesktopBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because the unique_ptr needs the complete Impl to delete it; the header only
// declares that type.
DesktopBackend::~DesktopBackend() = default;

std::unique_ptr<DesktopBackend> DesktopBackend::create(Engine& engine, const WindowSettings& settings,
                                                       std::string& error) {
    const std::string advice = "; run with --headless to play without a window";
    const std::string noDisplayAdvice =
        "; run with --headless to play without a window, or under xvfb-run for a virtual display";
    // Without a display SDL falls back to its off-screen driver: a window nobody sees. That one
    // (and the dummy driver) only when SDL_VIDEODRIVER asks for it by name, as a console without
    // X or Wayland asks for kmsdrm.
    const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
    const bool driverAsked = askedDriver && *askedDriver;
    const auto envOrNothing = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value ? std::string(value) : std::string();
    };
    const std::string x11Display = envOrNothing("DISPLAY");
    const std::string waylandDisplay = envOrNothing("WAYLAND_DISPLAY");
    if (!driverAsked && x11Display.empty() && waylandDisplay.empty()) {
        error = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" + noDisplayAdvice;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(engine);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the application handles Ctrl+C itself
    // Fingers arrive as finger events, each with its own id: SDL's mouse copies of the first finger
    // would press the interface a second time, and its touch copies of a mouse would do the same
    // the other way round.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The video first, while the process has one thread: SDL's timer starts one, and from then on
    // every character the C library reads locks its file, which makes the input method's start
    // (it reads the compose table character by character) several times slower.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system (") + SDL_GetError() + ")" + advice;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_TIMER) != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = std::string("cannot start the video system's timer (") + SDL_GetError() + ")" + advice;
        return nullptr;
    }
    impl->videoStarted = true;
    if (settings.videoStarted) settings.videoStarted();
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverAsked && (driver == "offscreen" || driver == "dummy")) {
        error = "no display answers (DISPLAY=\"" + x11Display + "\", WAYLAND_DISPLAY=\"" + waylandDisplay +
                "\")" + noDisplayAdvice;
        return nullptr;
    }

    const auto askFor = [](bool es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    };
    askFor(settings.openGlEs);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(settings.width, 1), std::max(settings.height, 1), flags);
    if (!impl->window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")" + advice;
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context && settings.onlyThatGl) {
        error = std::string("cannot get ") + (settings.openGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3") + " (" +
                SDL_GetError() + ")" + advice;
        return nullptr;
    }
    if (!impl->context) {
        // Some drivers offer only one of the two; the shaders are written for both.
        const std::string firstError = SDL_GetError();
        askFor(!settings.openGlEs);
        impl->context = SDL_GL_CreateContext(impl->window);
        if (!impl->context) {
            error = "cannot get OpenGL 3.3 or OpenGL ES 3.0 (" + firstError + "; " + SDL_GetError() + ")" +
                    advice;
            return nullptr;
        }
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    const bool swapWaits = SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) == 0 && settings.vsync;
    if (settings.vsync && !swapWaits) Log::warn("vsync is not available: ", SDL_GetError());
    impl->vsync = settings.vsync;
    impl->swapWaits = swapWaits;
    if (SDL_DisplayMode mode; SDL_GetWindowDisplayMode(impl->window, &mode) == 0)
        impl->refreshRate = mode.refresh_rate;
    impl->updateScreen(true);

    std::string renderError;
    impl->renderer = Renderer::create(engine, renderError);
    if (!impl->renderer) {
        error = "the renderer cannot start: " + renderError + advice;
        return nullptr;
    }

    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        impl->sensorStarted = true;
        for (int i = 0; i < SDL_NumSensors() && !impl->accelerometer; ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) impl->accelerometer = SDL_SensorOpen(i);
        }
    }
    // Pads plugged in now arrive as events in the first frames, like the ones plugged in later.
    impl->gamepads = std::make_unique<SdlGamepads>(engine);
    impl->frameStart = SDL_GetPerformanceCounter();
    UrlOpener::setCurrent(&impl->urlOpener);
    Clipboard::setCurrent(&impl->clipboard);
    return std::unique_ptr<DesktopBackend>(new DesktopBackend(std::move(impl)));
}

bool DesktopBackend::pumpEvents(Engine& engine) {
    Impl& m = *impl_;
    Input* input = engine.service<Input>();
    if (input && input->textInputActive() != m.textInput) {
        m.textInput = input->textInputActive();
        if (m.textInput) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) m.handle(e, input, quit);
    // Covers a minimised state that no event announced. It only ever sets the flag; clearing it is
    // left to the events in handle().
    if (SDL_GetWindowFlags(m.window) & SDL_WINDOW_MINIMIZED) m.minimized = true;
    m.updateScreen(false);
    return !quit;
}

float DesktopBackend::frameDelta() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - impl_->frameStart) / static_cast<double>(SDL_GetPerformanceFrequency());
    // Moved on even while minimised, so the first frame after a restore gets one frame's time and
    // not the whole pause.
    impl_->frameStart = now;
    return impl_->minimized ? 0.0f : static_cast<float>(seconds);
}

void DesktopBackend::present(Engine& engine) {
    Impl& m = *impl_;
    if (m.minimized) {
        SDL_Delay(16);  // nothing is shown; do not spin
        return;
    }
    const auto seconds = [] {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };
    const double beforeSwap = seconds();
    SDL_GL_SwapWindow(m.window);
    const double now = seconds();
    const int target = engine.time().targetFrameRate();
    // Unpaced only when neither the window nor the engine asks for a rate (benchmarks).
    if (!m.vsync && target <= 0) return;
    const int rate = FramePacer::rateFor(target, m.refreshRate);
    const double period = 1.0 / rate;
    // A swap that waited a good part of a frame was held by the display: no sleep on top of it.
    if (m.swapWaits && now - beforeSwap > 0.25 * period && (target <= 0 || target >= m.refreshRate)) {
        m.pacer.heldByDisplay(now, rate);
        return;
    }
    const double wait = m.pacer.waitAfter(now, rate);
    if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0 + 0.5));
}

void DesktopBackend::pushFinger(int id, glm::vec2 point, TouchPhase phase) {
    // A touch device of its own, apart from any real one the window has.
    constexpr SDL_TouchID kScriptTouch = 0x5c21;
    const Screen& s = impl_->engine.screen();
    SDL_Event e{};
    const bool up = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    e.type = phase == TouchPhase::Began ? SDL_FINGERDOWN : up ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = kScriptTouch;
    e.tfinger.fingerId = id;
    e.tfinger.x = point.x / static_cast<float>(std::max(s.width(), 1));
    e.tfinger.y = 1.0f - point.y / static_cast<float>(std::max(s.height(), 1));
    e.tfinger.pressure = up ? 0.0f : 1.0f;
    e.tfinger.windowID = SDL_GetWindowID(impl_->window);
    if (SDL_PushEvent(&e) != 1) Log::error("a finger event could not be queued: ", SDL_GetError());
}

Renderer& DesktopBackend::renderer() {
    return *impl_->renderer;
}

void DesktopBackend::setFullscreen(bool on) {
    impl_->setFullscreen(on);
}

bool DesktopBackend::minimized() const {
    return impl_->minimized;
}

bool DesktopBackend::replaceContext(std::string& error) {
    return impl_->replaceContext(error);
}

}  // namespace moto
