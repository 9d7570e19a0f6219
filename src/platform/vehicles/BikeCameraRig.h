// The chase camera of the bike: follows it, cycles fixed views, and wires the on-screen buttons into it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/vehicles/RideButtonPanel.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>

namespace moto {

class GameObject;
class MotorbikeController;
class RideVehicle;
class RideButton;

/// On the camera's object. Registered as "BikeCameraRig" with the fields target, distance,
/// height, angle, currentView, viewCount (read only), resetCooldown, resetCooldownTime,
/// nitroOverlay, nitroOpacity, followSharpness, clearance and the operations ApplyControlMode,
/// NextView and ResetBike.
class BikeCameraRig final : public Component {
public:
    /// The rig of the loaded scene; none once it is destroyed.
    static Handle<BikeCameraRig> instance;

    /// The bike to follow and drive; when unset the scene's active controller is taken at start.
    Handle<MotorbikeController> target;
    /// The bike followed: the target, or the scene's bike of another controller found at start,
    /// which reads the riding buttons itself.
    RideVehicle* vehicle() const;
    /// Chase distance behind and height above the bike, metres; set from "BikeNumber" at start.
    float distance = 5.5f;
    float height = 2.0f;
    /// Extra downward pitch of the chase view, degrees.
    float angle = 2.32f;
    /// 0 is the chase view; k >= 1 stands at the place of the bike's fixed view k - 1 (in the bike's
    /// heading) and looks at the bike like the chase view.
    int currentView = 0;
    /// Seconds until the reset button acts again; it acts only at 0.
    float resetCooldown = 0.0f;
    float resetCooldownTime = 2.0f;
    /// A screen overlay shown while nitro is used fast; its CanvasGroup's alpha follows nitroOpacity.
    Handle<GameObject> nitroOverlay;
    float nitroOpacity = 0.0f;
    /// How fast the chase view catches up, per second.
    float followSharpness = 8.0f;
    /// Distance kept from track geometry between the camera and the bike.
    float clearance = 0.3f;

    /// Reads "control": "tilt" sets tilt mode and shows the tilt-back button instead of back,
    /// left and right; anything else sets touch mode and shows those three instead.
    void applyControlMode();
    /// The next view, wrapping to the chase view after the bike's last fixed view.
    void nextView();
    /// Puts the bike back: the gameplay controller's UpdatePlayerPosition when there is one,
    /// otherwise upright where it is.
    void resetBike();
    /// The chase view plus the bike's fixed views.
    int viewCount() const;
    /// Moves the camera to the current view at once, without smoothing.
    void snap();

    void onCreated() override;
    void onStarted() override;
    void onFrameStep() override;
    void onDestroyed() override;

private:
    using Slot = RideButtonPanel::Slot;
    RideButton* button(Slot slot) const;
    float input(Slot slot) const;
    bool pressing(Slot slot) const;
    /// The first frame of a press, and a whole press begun and ended since the last frame.
    struct PressLatch {
        bool held = false;
        unsigned presses = 0;
    };
    unsigned presses(Slot slot) const;
    bool risingEdge(Slot slot, PressLatch& latch) const;
    void clearLatches();
    void wireButtons(MotorbikeController& bike);
    /// The camera, control-mode and reset buttons, for any bike.
    void utilityButtons();
    void follow(RideVehicle& bike, float dt, bool immediately);
    /// The eye moved in front of anything solid between it and `look`, and out of the bike's room;
    /// `up` is the way up of the view.
    glm::vec3 keepClear(RideVehicle& bike, const glm::vec3& look, glm::vec3 eye, const glm::vec3& up) const;
    void showButton(Slot slot, bool shown);

    std::array<Handle<GameObject>, RideButtonPanel::kSlotCount> buttons_;
    // Each slot's button component as last found on its object: finding it again means a cast of
    // every component of the object, for every button read, every frame.
    struct FoundButton {
        const GameObject* object = nullptr;
        Handle<Component> component;
        RideButton* button = nullptr;
    };
    mutable std::array<FoundButton, RideButtonPanel::kSlotCount> found_;
    bool hasPanel_ = false;
    Handle<Component> otherVehicle_;
    PressLatch cameraLatch_;
    PressLatch controlLatch_;
    PressLatch resetLatch_;
    bool placed_ = false;
    int shownView_ = 0;
    glm::vec3 heading_{0.0f, 0.0f, -1.0f};
    glm::vec3 chasePoint_{0.0f};
    glm::vec3 lastBikePos_{0.0f};
};

}  // namespace moto
