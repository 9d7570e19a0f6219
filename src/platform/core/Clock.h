// The local wall clock and calendar, behind an interface that tests replace with a fixed moment.
#pragma once

namespace moto {

/// A moment of local time as the device's calendar shows it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;    ///< 1..12
    int day = 1;      ///< 1..31
    int hour = 0;     ///< 0..23
    int minute = 0;   ///< 0..59
    int second = 0;   ///< 0..59 (60 in a leap second)
    int weekday = 4;  ///< 0 Sunday .. 6 Saturday

    /// Days from 1970-01-01 to this calendar date, whatever the time of day: consecutive dates
    /// differ by one across months, years and leap days.
    int dayNumber() const;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;

    /// The installed clock, or the system's local clock when none is.
    static const Clock& current();
    /// The caller keeps it alive and takes it out again (null) before it goes.
    static void setCurrent(const Clock* clock);
};

}  // namespace moto
