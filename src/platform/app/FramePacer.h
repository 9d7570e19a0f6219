// Keeps a window's frames at a steady rate when the display does not hold them to its refresh.
#pragma once

namespace moto {

/// Works on a clock of seconds handed in, so the same pace holds whatever sleeps or blocks. Each
/// frame is due one period after the one before, not after the last wait ended: waits that end
/// late (a sleep counts in whole milliseconds) are made up by the next, and the rate does not drift.
class FramePacer {
public:
    /// Frames per second when the engine names none and the display tells no refresh rate.
    static constexpr int kDefaultRate = 60;

    /// The rate the window keeps: the engine's target when it names one (above 0), otherwise the
    /// display's refresh rate, otherwise kDefaultRate.
    static int rateFor(int targetFrameRate, int displayRefreshRate);

    /// Seconds to wait, after a frame presented at `now`, before the next frame begins, at `rate`
    /// frames per second; 0 when it is late. A frame more than one period late starts the schedule
    /// again from it, so a stall is not followed by a burst of unpaced frames.
    double waitAfter(double now, int rate);

    /// The display held the frame presented at `now` to its refresh: the next is due a period later.
    void heldByDisplay(double now, int rate);

private:
    double due_ = 0.0;
    bool started_ = false;
};

}  // namespace moto
