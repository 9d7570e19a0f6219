// The device's local clock: the system time in the system's time zone.
#pragma once

#include "platform/core/Clock.h"

namespace moto {

class SystemClock final : public Clock {
public:
    LocalDateTime now() const override;
};

}  // namespace moto
