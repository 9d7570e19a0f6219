// A ride session drawn in a desktop window: the interface over the scene, one call a frame.
#pragma once

#include "RideSession.h"
#include "platform/app/DesktopBackend.h"

#include <memory>
#include <string>

namespace moto {

class Renderer;

/// Opens the window on the session's engine with the session's interface as its overlay; closing it
/// takes the overlay off and shuts the engine down while the GL context still lives.
class RideWindow {
public:
    /// Null, with `error` set, when the window cannot open.
    static std::unique_ptr<RideWindow> open(RideSession& session, const WindowSettings& settings,
                                            std::string& error);
    ~RideWindow();
    RideWindow(const RideWindow&) = delete;
    RideWindow& operator=(const RideWindow&) = delete;

    /// The window's events in, the frame drawn: after a frame the session stepped itself.
    void present();
    /// Events in, one step of the session, the frame drawn.
    void frame(float dt);
    Renderer& renderer();
    /// Deletes the window's GL context and makes a new one, as a phone may while the app is away.
    bool replaceContext(std::string& error);

private:
    RideWindow(RideSession& session, std::unique_ptr<DesktopBackend> backend);

    RideSession& session_;
    std::unique_ptr<DesktopBackend> backend_;
};

}  // namespace moto
