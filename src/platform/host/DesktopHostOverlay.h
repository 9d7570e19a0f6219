// Scenario controls of the desktop host's overlay: watch the video to the end, or close it early.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace moto {

class DesktopHost;

/// Acts on the desktop host of the current engine, found each time; does nothing (and logs) when
/// another host is active.
class DesktopHostOverlay final : public Component {
public:
    void WatchToEnd();
    void CloseEarly();

    /// The host method whose overlay shows ("GameVideo1", "KeFu" ...); empty when none does.
    std::string showing() const;
    /// 0 to 1 while a video plays.
    float progress() const;
    /// Overlays asked for while another one shows.
    int waiting() const;

private:
    static DesktopHost* host(bool logWhenMissing);
};

}  // namespace moto
