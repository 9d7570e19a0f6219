// The rider on a bike of the StuntMotorcycleController: animator feed, hands and feet, and the crash.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "riding/IKPointsClass.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace moto {

class Animator;
class AudioSource;
class GameObject;
class Registry;
class RigidBody;
class StuntMotorcycleController;

/// On the bike template's object, as BikeAnimation; after a crash the gameplay controller puts
/// the bike back at the saved pose.
class MotorcycleRiderAnimation final : public Component {
public:
    Handle<Animator> animator;
    bool ikActive = false;
    float RestTime = 5.0f;
    IKPointsClass IKPoints;
    Handle<GameObject> myBike;
    Handle<GameObject> player;
    Handle<GameObject> eventPoint;
    Handle<AudioSource> crashSound;
    Handle<RigidBody> bikeRigidbody;
    Handle<StuntMotorcycleController> BikeScript;
    glm::vec3 myPosition{0.0f};
    glm::quat myRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float timer = 0.0f;
    float steer = 0.0f;
    float speed = 0.0f;
    float groundedTime = 0.0f;
    bool grounded = true;

    void DisableRagdoll(bool active);

    void onCreated() override;
    void onFrameStep() override;
    void onIKPass(int layer) override;
    void onDestroyed() override;

    static void registerType(Registry& registry);

private:
    void crash();
    void reseat();
    bool warnedNoGame_ = false;
    // The rider whose ragdoll was last switched off here: every riding frame reseats him, and
    // walking his bones again to switch off what is off already is most of a frame's rider work.
    Handle<GameObject> ragdollOffFor_;
};

}  // namespace moto
