// The desktop window: SDL2 with an OpenGL context, events into Input, the screen size, the renderer.
#pragma once

#include "platform/app/AppBackend.h"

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
};

/// Owns the window, its GL context and the Renderer it installs in the engine. F11 and Alt+Enter
/// toggle fullscreen; F3 the frame-time overlay. While the window is minimised frameDelta() is 0,
/// so the game clock stands.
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
    void setFullscreen(bool on);
    bool minimized() const;

private:
    struct Impl;
    explicit DesktopBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace moto
