// The frame pacer's schedule: one frame due every period, late frames restarting it.
#include "platform/app/FramePacer.h"

namespace moto {

int FramePacer::rateFor(int targetFrameRate, int displayRefreshRate) {
    if (targetFrameRate > 0) return targetFrameRate;
    return displayRefreshRate > 0 ? displayRefreshRate : kDefaultRate;
}

double FramePacer::waitAfter(double now, int rate) {
    if (rate <= 0) return 0.0;
    const double period = 1.0 / rate;
    // The first frame, or one after a stall: the schedule starts from it.
    if (!started_ || now > due_ + period) {
        started_ = true;
        due_ = now;
    }
    const double wait = due_ > now ? due_ - now : 0.0;
    due_ += period;
    return wait;
}

void FramePacer::heldByDisplay(double now, int rate) {
    started_ = rate > 0;
    due_ = rate > 0 ? now + 1.0 / rate : now;
}

}  // namespace moto
