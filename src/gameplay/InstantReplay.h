// The last ten seconds shown again after a crash, a fall or the finish, from three cameras.
#pragma once

#include "gameplay/BikeMirror.h"
#include "gameplay/ReplayBuffer.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace moto {

class Camera;
class GameObject;
class MeshRenderer;
class Registry;
class Text;

/// Sits after the ride's recorder. While a replay plays the ride stands still (time scale 0),
/// the real bike is hidden and a copy of it moves through the recorded steps in real time; closing
/// puts back the time scale, the cameras, the panels and the bike as they were.
class InstantReplay final : public Component {
public:
    enum CameraMode { Chase = 0, Trackside = 1, Orbit = 2 };
    static constexpr float kSlowMotion = 0.25f;

    Handle<GameObject> ReplayPanel;
    Handle<Camera> replayCamera;
    /// The camera's name on the panel.
    Handle<Text> cameraText;
    /// The riding screen's replay button: shown once the rider has crashed.
    Handle<GameObject> crashReplayButton;
    /// Whatever is on screen when a replay starts is hidden until it ends.
    std::vector<Handle<GameObject>> panels;

    // Read and set by scenarios.
    bool playing = false;
    bool paused = false;
    bool slow = false;
    int cameraMode = Chase;
    /// Steps into the replay.
    float cursor = 0.0f;
    int replaySteps = 0;

    void onStarted() override;
    void onFrameStep() override;

    void OnButtonReplay();
    void NextCamera();
    void PauseReplay();
    void SlowMotion();
    void CloseReplay();

    static void registerType(Registry& registry);

private:
    void show(float at);
    void placeCamera(const RidePose& pose);
    void holdRider(GameObject* bike);

    BikeMirror mirror_;
    ReplayBuffer playback_;
    RidePose blended_;
    float step_ = 0.02f;
    float orbitAngle_ = 0.0f;
    glm::vec3 tracksideSpot_{0.0f};
    bool tracksideSet_ = false;
    float timeScaleBefore_ = 1.0f;
    std::vector<Handle<GameObject>> shownPanels_;
    std::vector<Handle<Camera>> shownCameras_;
    std::vector<Handle<MeshRenderer>> hiddenRenderers_;
    std::vector<Handle<Component>> heldRiders_;
};

}  // namespace moto
