// The gameplay scene's set-up: shows the chosen bike, track and weather, sets and turns the sky.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace moto {

class GameObject;
class Material;
class Registry;

class ChangePlayerInGamePlayTest final : public Component {
public:
    static Handle<ChangePlayerInGamePlayTest> _instance;
    /// Bike templates by bike number from 0.
    std::vector<Handle<GameObject>> Players;
    /// Tracks by track number - 1.
    std::vector<Handle<GameObject>> Levels;
    static int PlayerNumber;
    static int LevelNumber;
    std::vector<Handle<Material>> SkyBoxes;
    Handle<Material> SkyBoxe;
    std::vector<Handle<Material>> HeavyBikeTexture;
    std::vector<Handle<Material>> TrailBikeTexture;
    /// One weather effect per track, indexed like Levels.
    std::vector<Handle<GameObject>> RainSmoke;

    void onCreated() override;
    void onStarted() override;
    void onFrameStep() override;

    void hidePlayers();
    void hideLevels();
    void RotateSkyBox();
    void restart();
    /// Development buttons: step the bike (0 to the last bike) or the track (1 to the number of
    /// tracks, since 0 is no track), wrapping at either end, then reload the scene.
    void OnButtonNext();
    void OnButtonPrev();
    void OnButtonNextLevel();
    void OnButtonPrevLevel();

    static void registerType(Registry& registry);

private:
    /// Reads the chosen numbers; a number with no entry falls back to bike 0 or track 1.
    void readChoice();
};

}  // namespace moto
