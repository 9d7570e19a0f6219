// The rider on a bike of the MotorbikeController: animator feed, hands and feet on the bike, crash and stunt.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "riding/IKPointsClass.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace moto {

class Animator;
class AudioSource;
class Camera;
class GameObject;
class MotorbikeController;
class Registry;
class RigidBody;

/// On the bike template's object (not the rider's). It gets the IK pass of the rider's animator
/// as that animator's IK receiver.
class BikeAnimation final : public Component {
public:
    Handle<Animator> mainBodyAnimator;
    Handle<Camera> bikeCam;
    Handle<Camera> StuntCam;
    Handle<Animator> animator;
    bool ikActive = false;
    float RestTime = 5.0f;
    IKPointsClass IKPoints;
    Handle<GameObject> myBike;
    Handle<GameObject> player;
    Handle<GameObject> eventPoint;
    Handle<AudioSource> crashSound;
    Handle<RigidBody> bikeRigidbody;
    Handle<MotorbikeController> BikeScript;
    glm::vec3 myPosition{0.0f};
    glm::quat myRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float timer = 0.0f;
    float steer = 0.0f;
    float speed = 0.0f;
    float groundedTime = 0.0f;
    bool grounded = true;

    /// true: physics throws the rider about (ragdoll on); false: the animator has him, colliders off.
    void DisableRagdoll(bool active);
    /// Ends a stunt one second of game time later: time scale, cameras and the bike body's animator.
    Routine DisablemainBodyAnimator(Handle<Camera> Stunt_Cam);

    void onCreated() override;
    void onFrameStep() override;
    void onIKPass(int layer) override;
    void onDestroyed() override;

    static void registerType(Registry& registry);

private:
    void crash();
    void stunt(GameObject& trigger);
    void reseat();
    bool warnedNoCamera_ = false;
    // The rider whose ragdoll was last switched off here: every riding frame reseats him, and
    // walking his bones again to switch off what is off already is most of a frame's rider work.
    Handle<GameObject> ragdollOffFor_;
};

}  // namespace moto
