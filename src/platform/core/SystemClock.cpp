// Local time from the system clock through localtime_r, and the installed clock.
#include "platform/core/SystemClock.h"

#include <ctime>

namespace moto {
namespace {

// Supplies the local date and time. Clock::current() returns the installed clock or, when none is
// set, one shared SystemClock that splits the system time into calendar fields.
const Clock* installed = nullptr;

}  // namespace

LocalDateTime SystemClock::now() const {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    LocalDateTime out;
    if (!localtime_r(&seconds, &local)) return out;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.weekday = local.tm_wday;
    return out;
}

const Clock& Clock::current() {
    static const SystemClock system;
    return installed ? *installed : system;
}

void Clock::setCurrent(const Clock* clock) {
    installed = clock;
}

}  // namespace moto
