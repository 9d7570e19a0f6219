// The desktop window: SDL2 with an OpenGL context, events into Input, the screen size, the renderer.
#pragma once

#include "platform/app/AppBackend.h"
#include "platform/input/Input.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

namespace moto {

class Engine;
class Renderer;

/// Settings of the desktop window, with the defaults of a normal run.
struct WindowSettings {
    std::string title = "motostunt";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Frames held to the display's refresh, or to the engine's target frame rate when it names one;
    /// where the display does not hold them, a sleep keeps the pace. Benchmarks turn it off.
    bool vsync = true;
    bool resizable = true;
    /// Ask for OpenGL ES 3.0 (what phones have) before OpenGL 3.3; normally the other way round.
    bool openGlEs = false;
    /// Only the GL asked for: no window rather than the other kind when the driver lacks it.
    bool onlyThatGl = false;
    /// Called once SDL's video and timer have started, before the window and GL open: work for
    /// other threads starts here, since the input method opens faster while the process has one.
    std::function<void()> videoStarted;
};

/// Owns the window, its GL context and the Renderer it installs in the engine. F11 and Alt+Enter
/// toggle fullscreen; F3 the frame-time overlay. While the window is minimised frameDelta() is 0,
/// so the game clock stands. The phone's life-cycle events go to Engine::appEvent as they come.
/// While it lives, UrlOpener::open hands addresses to the desktop's opener.
class DesktopBackend final : public AppBackend {
public:
    /// Opens the window; null and a message (suggesting --headless) when it cannot.
    static std::unique_ptr<DesktopBackend> create(Engine& engine, const WindowSettings& settings,
                                                  std::string& error);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    bool pumpEvents(Engine& engine) override;
    float frameDelta() override;
    void present(Engine& engine) override;

    Renderer& renderer();
    /// A finger event as the screen reports it, into the window's event queue: a scenario's finger
    /// goes the way a real one does. `id` is the finger's own; `point` in screen pixels from the
    /// bottom left.
    void pushFinger(int id, glm::vec2 point, TouchPhase phase);
    void setFullscreen(bool on);
    bool minimized() const;
    /// Deletes the GL context and makes a new one, as a phone may while the app is away; the
    /// renderer makes its objects again at the next frame. False and why when no new one comes.
    bool replaceContext(std::string& error);

private:
    struct Impl;
    explicit DesktopBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace moto
