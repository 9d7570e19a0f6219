// The second rider: the same feed and crash as the first, with the button steering turned round and
// the bike sent back to the saved pose when he gets up.
#include "riding/MotorcycleRiderAnimation.h"

#include "gameplay/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/StuntMotorcycleController.h"
#include "riding/RiderRig.h"

namespace moto {

// Feeds the rider's animator from the bike, throws him off at a hurdle and seats him again after a
// rest. onCreated finds the components and captures his local pose, which must be the seated one,
// because reseat puts him back to it. Each frame counts timer down, then tests for a crash, then
// reseats while timer is 0; a crash restarts the timer, so with a RestTime above 0 he is not
// reseated in that same frame. While the animator is off, neither the feed nor the limb placement
// runs.
void MotorcycleRiderAnimation::onCreated() {
    GameObject* bike = myBike.get();
    GameObject* rider = player.get();
    if (bike) BikeScript = bike->getComponent<StuntMotorcycleController>();
    if (rider) {
        animator = rider->getComponent<Animator>();
        myPosition = rider->transform().localPosition();
        myRotation = rider->transform().localRotation();
    }
    if (!bike || !rider || !BikeScript || !animator || !eventPoint) {
        Log::error(
            "MotorcycleRiderAnimation on ", gameObject().path(),
            ": needs myBike with a StuntMotorcycleController, player with an Animator, and eventPoint; ",
            "the rider is left alone");
    }
    DisableRagdoll(true);
    if (bike) bikeRigidbody = bike->getComponent<RigidBody>();
    if (Animator* a = animator.get()) a->addIKReceiver(*this);
}

// Undoes the registration made in onCreated, so the animator does not keep calling a component
// that is gone.
void MotorcycleRiderAnimation::onDestroyed() {
    if (Animator* a = animator.get()) a->removeIKReceiver(*this);
}

// The argument is the ragdoll's new state, whatever the name suggests: true lets physics move the
// bones, false makes them kinematic and turns their colliders off.
void MotorcycleRiderAnimation::DisableRagdoll(bool active) {
    GameObject* rider = player.get();
    if (rider) RiderRig::setRagdoll(*rider, active);
    ragdollOffFor_ = active ? Handle<GameObject>() : player;
}

void MotorcycleRiderAnimation::onFrameStep() {
    StuntMotorcycleController* bike = BikeScript.get();
    GameObject* probe = eventPoint.get();
    Animator* rider = animator.get();
    if (!bike || !probe || !rider || !player) return;
    const float dt = time().deltaTime();

    if (timer != 0.0f) timer = RiderRig::moveTowards(timer, 0.0f, dt);

    const glm::vec3 direction = RiderRig::probeDirection(probe->transform(), bike->grounded());
    if (const std::optional<RaycastHit> hit = RiderRig::probe(*this, probe->transform(), direction);
        hit && bike->speed() > 50.0f && RiderRig::isHurdle(*hit->collider, *this)) {
        // Can run on several frames in a row while the bike stays fast and the probe still hits;
        // each run sets timer back to RestTime.
        crash();
    }

    if (timer == 0.0f) reseat();
    if (!rider->enabled()) return;

    // The buttons steer this controller the other way round from the first one's steering value.
    steer = grounded ? -bike->steerInput : RiderRig::moveTowards(steer, 0.0f, 10.0f * dt);
    // The grounded flag outlasts a short hop: groundedTime falls from 2 at 10 per second, so the
    // animator sees the rider airborne only after about 0.2 seconds. The steer line above uses the
    // flag from the previous frame.
    if (bike->grounded()) {
        grounded = true;
        groundedTime = 2.0f;
    } else {
        groundedTime = RiderRig::moveTowards(groundedTime, 0.0f, 10.0f * dt);
        if (groundedTime == 0.0f) grounded = false;
    }
    // Reverse is fed as a negative speed, which placeLimbs also reads to decide whether the right
    // hand and foot stay on the bike.
    speed = bike->currentGear() <= 0 && bike->reversing() ? -bike->speed() : bike->speed();
    rider->setFloat("speed", speed);
    rider->setFloat("right", steer * 2.0f);
    rider->setBool("grounded", grounded);
}

// Relies on onFrameStep having checked the player, animator and bike handles, as reseat does. The
// sound plays only while the rider still has a parent, so repeated calls stay silent.
void MotorcycleRiderAnimation::crash() {
    GameObject& rider = *player.get();
    if (rider.parent()) {
        if (AudioSource* sound = crashSound.get()) sound->play();
        rider.setParent(nullptr, true);
    }
    DisableRagdoll(true);
    animator->setEnabled(false);
    BikeScript->crashed = true;
    timer = RestTime;
}

void MotorcycleRiderAnimation::reseat() {
    StuntMotorcycleController& bike = *BikeScript.get();
    animator->setEnabled(true);
    // Runs the bone walk only when the ragdoll is on or player now points to another rider.
    if (!player.get() || ragdollOffFor_.get() != player.get()) DisableRagdoll(false);
    RiderRig::seat(*player.get(), bike.gameObject(), myPosition, myRotation);
    if (!bike.crashed) return;
    if (GameManager* game = GameManager::_instance.get()) {
        game->UpdatePlayerPosition();
    } else if (!warnedNoGame_) {
        warnedNoGame_ = true;
        Log::error(
            "MotorcycleRiderAnimation on ", gameObject().path(),
            ": no gameplay controller to put the bike back at the saved pose; it is set upright where it is");
    }
    if (RigidBody* body = bikeRigidbody.get()) {
        // Keeps only the heading: angles of (20, 90, 45) become (0, 90, 0).
        body->setRotation(Transform::fromEuler({0.0f, transform().eulerAngles().y, 0.0f}));
    }
    bike.crashed = false;
}

void MotorcycleRiderAnimation::onIKPass(int) {
    Animator* rider = animator.get();
    if (!rider || !rider->enabled()) return;
    const StuntMotorcycleController* bike = BikeScript.get();
    // Without a bike the speed passed is 0, so the left foot is left to the animation.
    RiderRig::placeLimbs(*rider, IKPoints, ikActive, speed, bike ? bike->speed() : 0.0f);
}

void MotorcycleRiderAnimation::registerType(Registry& registry) {
    using M = MotorcycleRiderAnimation;
    registry.add<M>("MotorcycleRiderAnimation")
        .field("animator", &M::animator)
        .field("ikActive", &M::ikActive)
        .field("RestTime", &M::RestTime)
        .computed<std::vector<Handle<GameObject>>>(
            "IKPoints", [](M& m) { return RiderRig::toList(m.IKPoints); },
            [](M& m, const std::vector<Handle<GameObject>>& list) {
                RiderRig::fromList(list, m.IKPoints, m);
            })
        .field("myBike", &M::myBike)
        .field("player", &M::player)
        .field("eventPoint", &M::eventPoint)
        .field("crashSound", &M::crashSound)
        .field("bikeRigidbody", &M::bikeRigidbody)
        .field("BikeScript", &M::BikeScript)
        .field("myPosition", &M::myPosition)
        .field("myRotation", &M::myRotation)
        .field("timer", &M::timer)
        .field("steer", &M::steer)
        .field("speed", &M::speed)
        .field("groundedTime", &M::groundedTime)
        .field("grounded", &M::grounded)
        .op("DisableRagdoll", &M::DisableRagdoll);
}

}  // namespace moto
