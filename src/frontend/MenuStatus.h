// The menu's panel states; five of them show no panel and return at once to the current main screen.
#pragma once

namespace moto {

enum class status {
    Profile = 0,
    MainMenu = 1,
    Quit = 2,
    Setting = 3,
    ControlSelection = 4,
    LevelSelection = 5,
    BikeSelection = 6,
    WatchVideo = 7,
    Reward = 8,
    PrivacyPolicy = 9,
    unlockAllBikes = 10,
    FreeCoins = 11,
    UnlockAllLevels = 12,
    GetProfileInf_Panel = 13,
    SoundControl = 14,
    Loading = 15,
};

}  // namespace moto
