// Where the publisher's ads appear, and what the region shield withholds.
#include "ads/GameAdManager.h"

#include "ads/AdManager.h"
#include "ads/AndroidTool.h"
#include "ads/CheckTouch.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <utility>

namespace moto {
namespace {

bool adsShielded() {
    return AndroidTool::single().ShieldAddress;
}

void setGameSpeedToNormal() {
    if (Engine* engine = Engine::currentOrNull()) engine->time().setTimeScale(1.0f);
}

}  // namespace

bool GameAdManager::isRuning = false;

void GameAdManager::MainBanner() {
    if (!adsShielded()) AdManager::single().ShowBanner();
}

void GameAdManager::StartGame(std::function<void()> action) {
    if (isRuning) {
        if (CheckTouch::isShown()) return;
        // Another placement took the popup over and its continuation never ran: without this
        // the start button would stay dead for the rest of the run.
        Log::warn("GameAdManager: the start popup was closed by another placement; starting again");
        isRuning = false;
    }
    if (adsShielded()) {
        if (action) action();
        return;
    }
    isRuning = true;
    setGameSpeedToNormal();
    auto continuation = [action] {
        isRuning = false;
        if (action) action();
    };
    if (!CheckTouch::Show(continuation)) {
        // No popup to fill: the player must still be able to start.
        continuation();
    }
}

void GameAdManager::NewScene() {
    if (!adsShielded()) AndroidTool::single().ChaPing(1.0f);
}

void GameAdManager::Pause() {
    NewScene();
}

void GameAdManager::EndGame(Component* runner, std::function<void()> action) {
    if (adsShielded()) {
        if (action) action();
        AndroidTool::single().ChaPing(1.0f);
        return;
    }
    if (!runner) {
        Log::error("GameAdManager::EndGame: no component to run the popup's wait on; no popup");
        return;
    }
    setGameSpeedToNormal();
    runner->startRoutine(ShowBox(std::move(action)));
}

Routine GameAdManager::ShowBox(std::function<void()> action) {
    co_await waitSeconds(1.0f);
    if (!CheckTouch::Show(action) && action) action();
}

}  // namespace moto
