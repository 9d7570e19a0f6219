// Every preference key of the game, its type and its first-run value, in one place.
#pragma once

#include <string>

namespace moto::keys {

// Integers.
inline constexpr const char* TotalCash = "TotalCash";        // coin balance; 0 at first run
inline constexpr const char* LevelPlayed = "LevelPlayed";    // highest open track, 0-based, 0..5
inline constexpr const char* levelNumber = "levelNumber";    // chosen track, 1-based
inline constexpr const char* BikeNumber = "BikeNumber";      // chosen bike, 0..3
inline constexpr const char* music = "music";                // 1 on, 0 off; 1 at first run
inline constexpr const char* sound = "sound";                // 1 on, 0 off; 1 at first run
inline constexpr const char* firsttime = "firsttime";        // present once the menu has opened
inline constexpr const char* AppOpenCount = "AppOpenCount";  // offer-rotation step 0..2
inline constexpr const char* YinSi = "YinSi";                // 1 once the privacy policy is accepted
inline constexpr const char* countryName = "countryName";    // country index; read with default 12
inline constexpr const char* ghost = "ghost";  // 1 races the best ride's ghost, 0 not; read with default 1
// The daily reward: gifts of the current ladder taken (1..7), and the local calendar day of the last
// claim (days since 1970-01-01); both absent until the first claim.
inline constexpr const char* DailyRewardRung = "DailyRewardRung";
inline constexpr const char* DailyRewardDay = "DailyRewardDay";
// The track (1..6) whose finish is not paid yet: written at the finish line, with its best time;
// cleared when the reward is paid. 0 or absent when nothing is owed.
inline constexpr const char* RewardOwed = "RewardOwed";

// Floats.
inline constexpr const char* totalTimePlayed = "totalTimePlayed";  // seconds
inline constexpr const char* tiltNeutral = "tiltNeutral";          // degrees the bike goes straight at; 0
inline constexpr const char* tiltDeadZone = "tiltDeadZone";        // degrees that steer nothing; 0
inline constexpr const char* tiltSensitivity = "tiltSensitivity";  // 0..3; 1

// Strings.
inline constexpr const char* control = "control";          // "buttons" or "tilt"
inline constexpr const char* VersionNum = "VersionNum";    // the host's channel name
inline constexpr const char* playerNamee = "playerNamee";  // "Guest" when the profile first starts
inline constexpr const char* playerAge = "playerAge";      // read with default "N/A"
inline constexpr const char* login = "login";              // "done" once the profile dialog opened itself
inline constexpr const char* PicPath = "PicPath";          // "file://" + a gallery path
inline constexpr const char* tiltCurve = "tiltCurve";      // "linear", "soft" or "sharp"; "linear"
inline constexpr const char* RideInProgress =
    "RideInProgress";  // the ride to continue after a kill; empty when none
// "low", "medium" or "high"; at first start in a window, the level the renderer finds its GL worth.
inline constexpr const char* quality = "quality";

inline constexpr int kCountryDefault = 12;
inline constexpr int kGhostDefault = 1;
inline constexpr const char* kPlayerAgeDefault = "N/A";
inline constexpr const char* kPurchased = "Purchased";
inline constexpr const char* kButtons = "buttons";
inline constexpr const char* kTilt = "tilt";
inline constexpr int kBikeCount = 4;
inline constexpr int kTrackCount = 6;

/// The riding buttons' places for one class of screen shape ("4x3", "16x9", "20x9"), a string;
/// absent until the layout editor saves one: "touchLayout16x9".
inline std::string touchLayout(const std::string& aspectClass) {
    return "touchLayout" + aspectClass;
}

/// "Bike" followed by the decimal bike index: "Bike0" .. "Bike3".
inline std::string bike(int index) {
    return "Bike" + std::to_string(index);
}

/// The best finish time in seconds (float) of track 1..6 on bike 0..3: "BestTime3_1".
inline std::string bestTime(int track, int bike) {
    return "BestTime" + std::to_string(track) + "_" + std::to_string(bike);
}

/// The store blob holding the recording of that best ride: "BestRide3_1".
inline std::string bestRide(int track, int bike) {
    return "BestRide" + std::to_string(track) + "_" + std::to_string(bike);
}

}  // namespace moto::keys
