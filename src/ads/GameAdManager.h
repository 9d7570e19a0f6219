// The publisher's ad placements: main banner, start of a game, new scene, pause and end of a track.
#pragma once

#include "platform/core/Routine.h"

#include <functional>

namespace moto {

class Component;

/// Class-wide placements called by the menus, gameplay and the scene markers. Each consults the
/// bridge's ShieldAddress flag; interstitials go through AndroidTool::ChaPing(1).
class GameAdManager {
public:
    GameAdManager() = delete;

    /// True while a start-of-game chest popup is open; further starts are dropped meanwhile.
    static bool isRuning;

    static void MainBanner();
    /// Runs `action` at once while ads are shielded, otherwise once the chest popup is filled.
    static void StartGame(std::function<void()> action);
    static void NewScene();
    static void Pause();
    /// Shielded: runs `action`, then one interstitial 1 s later. Otherwise the chest popup opens
    /// 1 s of game time later through a routine on `runner`, which ends with it.
    static void EndGame(Component* runner, std::function<void()> action);
    /// Waits 1 s of game time, then opens the chest popup with `action`.
    static Routine ShowBox(std::function<void()> action);
    static void CircularAd() {}
};

}  // namespace moto
