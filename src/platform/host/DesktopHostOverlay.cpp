// Finds the desktop host through the Host service and forwards the scenario's requests to it.
#include "platform/host/DesktopHostOverlay.h"

#include "platform/core/Log.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"

namespace moto {

// Each request looks up the current engine's Host again and casts its channel to DesktopHost, so
// nothing here keeps a pointer that a channel swap would leave dangling. The two actions pass true
// and log an error when the cast fails. The readouts pass false and fall back silently to an empty
// string or zero.
DesktopHost* DesktopHostOverlay::host(bool logWhenMissing) {
    Host* h = Host::current();
    auto* desktop = h ? dynamic_cast<DesktopHost*>(h->channel()) : nullptr;
    if (!desktop && logWhenMissing) Log::error("DesktopHostOverlay: the active host is not the desktop host");
    return desktop;
}

void DesktopHostOverlay::WatchToEnd() {
    if (DesktopHost* h = host(true)) h->finishOverlay();
}

void DesktopHostOverlay::CloseEarly() {
    if (DesktopHost* h = host(true)) h->closeOverlay();
}

std::string DesktopHostOverlay::showing() const {
    const DesktopHost* h = host(false);
    // Points into the overlay's own state, so the method name is returned as a copy.
    const OverlayRequest* r = h ? h->overlay().current() : nullptr;
    return r ? r->method : std::string();
}

float DesktopHostOverlay::progress() const {
    const DesktopHost* h = host(false);
    return h ? h->overlay().progress() : 0.0f;
}

int DesktopHostOverlay::waiting() const {
    const DesktopHost* h = host(false);
    return h ? static_cast<int>(h->overlay().waiting()) : 0;
}

}  // namespace moto
