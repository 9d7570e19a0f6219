// SIGINT and SIGTERM as a request to end the run at the next frame, the way the window's close does.
#pragma once

namespace moto {

/// The handler only notes the signal; the main loop ends the run between frames, so the objects'
/// destroyed hooks run and the store commits as on any other stop. A second signal of the same
/// kind ends the process at once, for a run that does not stop.
class StopSignals {
public:
    StopSignals() = delete;

    /// Installs the handlers of SIGINT and SIGTERM.
    static void install();
    /// The signal that asked the run to end, or 0.
    static int received();
};

}  // namespace moto
