// Checked setters of the clocks.
#include "platform/core/Time.h"

#include "platform/core/Log.h"

#include <cmath>

namespace moto {

// Checks the time scale, physics step and maximum frame delta before storing them; a refused value
// is logged and the old one stays. A scale of 0 is accepted, a maximum delta of 0 is not.
void Time::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::error("time scale ", scale, " refused: it must be a number of 0 or more");
        return;
    }
    timeScale_ = scale;
}

void Time::setFixedDeltaTime(float seconds) {
    // NaN compares false with `<`, so it needs the separate finiteness test.
    if (!std::isfinite(seconds) || seconds < 0.0005f) {
        Log::error("physics step ", seconds, " s refused: it must be at least 0.0005 s");
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::setMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::error("maximum frame delta ", seconds, " s refused");
        return;
    }
    maximumDeltaTime_ = seconds;
}

}  // namespace moto
