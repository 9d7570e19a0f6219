// The ride's window: overlay on, events, steps and presents, and the engine shut down before the context.
#include "RideWindow.h"

#include "platform/render/Renderer.h"

#include <utility>

namespace moto {

std::unique_ptr<RideWindow> RideWindow::open(RideSession& session, const WindowSettings& settings,
                                             std::string& error) {
    std::unique_ptr<DesktopBackend> backend = DesktopBackend::create(session.engine, settings, error);
    if (!backend) return nullptr;
    // The constructor is private, which rules out `std::make_unique` here.
    return std::unique_ptr<RideWindow>(new RideWindow(session, std::move(backend)));
}

RideWindow::RideWindow(RideSession& session, std::unique_ptr<DesktopBackend> backend)
    : session_(session), backend_(std::move(backend)) {
    // The renderer is given the session's own interface, so the session must outlive the window.
    backend_->renderer().addOverlay(session_.ui, 0);
}

RideWindow::~RideWindow() {
    // Order matters: the backend is destroyed only after this body, so the overlay's removal and
    // the engine's shutdown both still have it. The session's destructor shuts the engine down
    // again later.
    backend_->renderer().removeOverlay(session_.ui);
    session_.engine.shutdown();
}

void RideWindow::present() {
    backend_->pumpEvents(session_.engine);
    backend_->present(session_.engine);
}

void RideWindow::frame(float dt) {
    // Events are pumped before the step, so that input that has already arrived can count in this
    // frame.
    backend_->pumpEvents(session_.engine);
    session_.frame(dt);
    backend_->present(session_.engine);
}

Renderer& RideWindow::renderer() {
    return backend_->renderer();
}

bool RideWindow::replaceContext(std::string& error) {
    return backend_->replaceContext(error);
}

}  // namespace moto
