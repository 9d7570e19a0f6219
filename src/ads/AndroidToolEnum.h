// The rewarded-video codes, sent to the host as decimal text.
#pragma once

#include <string>

namespace moto {

enum class AndroidToolEnum {
    None = 0,
    VideoClick = 1,
    whosyourdaddy = 2,
    KillAll = 3,
    TP = 4,
    NBWeapon = 5,
    Respawn = 6,
};

inline constexpr int kAndroidToolEnumCount = 7;

/// The code's name ("VideoClick"), or its number for a value outside the enum.
std::string androidToolEnumName(int code);

}  // namespace moto
