// Dust, sparks and the nitro flame placed and fed from the chassis each frame.
#include "platform/vehicles/BikeEffects.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/StuntMotorcycleController.h"
#include "platform/vehicles/VehicleRays.h"

#include <algorithm>

namespace moto {
namespace {

/// Below this pace (m/s) nothing is thrown up.
constexpr float kDustFrom = 2.0f;
/// The frame's underside is this close to the bike's centre: nearer ground is a scrape.
constexpr float kScrapeHeight = 0.45f;
/// A knock at this speed (m/s) or more strikes sparks.
constexpr float kKnockSpeed = 4.0f;
/// A wheel ray this short has squeezed the spring through its travel and the tyre flat.
constexpr float kBottomedOut = 0.25f;

}  // namespace

bool BikeEffects::findChassis(const TwoWheelChassis*& chassis, bool& nitroOn) const {
    if (const auto* bike = gameObject().getComponent<MotorbikeController>()) {
        chassis = &bike->chassis();
        nitroOn = bike->nitro && !bike->crash && (bike->forwardAmount > 0.0f);
        return true;
    }
    if (const auto* bike = gameObject().getComponent<StuntMotorcycleController>()) {
        chassis = &bike->chassis();
        nitroOn = false;
        return true;
    }
    return false;
}

void BikeEffects::onFrameStep() {
    const TwoWheelChassis* chassis = nullptr;
    bool nitroOn = false;
    if (!findChassis(chassis, nitroOn)) return;
    const RigidBody* body = gameObject().getComponent<RigidBody>();
    const float pace = body ? glm::length(body->velocity()) : 0.0f;

    if (ParticleEffect* d = dust.get()) {
        const WheelContact& rear = chassis->rear();
        float rate = 0.0f;
        if (rear.grounded && pace > kDustFrom) {
            rate = dustRate * (chassis->rearLocked() ? 1.0f : std::clamp(pace / 20.0f, 0.15f, 1.0f));
            d->transform().setPosition(rear.point);
        }
        d->emissionRate = rate;
    }

    scraping_ = false;
    glm::vec3 scrape(0.0f);
    if (PhysicsWorld* world = engine().service<PhysicsWorld>(); world && pace > kDustFrom) {
        const glm::vec3 centre = transform().position();
        if (!chassis->anyGrounded()) {
            // Lying on its side: the wheels' rays find nothing, the ground is right under the frame.
            if (auto hit = castPastSelf(*world, gameObject(), centre, {0, -1, 0}, kScrapeHeight)) {
                scraping_ = true;
                scrape = hit->point;
            }
        }
        for (const WheelContact* c : {&chassis->front(), &chassis->rear()}) {
            // Bottomed out: the wheel's ray is shorter than the tyre, so the frame meets the road.
            if (!scraping_ && c->grounded && c->distance < kBottomedOut) {
                scraping_ = true;
                scrape = c->point;
            }
        }
    }
    if (ParticleEffect* s = sparks.get()) {
        if (scraping_) s->transform().setPosition(scrape);
        s->emissionRate = scraping_ ? sparkRate : 0.0f;
    }

    if (ParticleEffect* f = nitroFlame.get()) {
        if (nitroOn && !f->isPlaying()) f->Play();
        if (!nitroOn && f->isPlaying()) f->Stop();
    }
}

void BikeEffects::onContactEnter(const Contact& contact) {
    ParticleEffect* s = sparks.get();
    if (!s || !contact.otherCollider || glm::length(contact.relativeVelocity) < kKnockSpeed) return;
    s->transform().setPosition(contact.point);
    s->Emit(24);
}

}  // namespace moto
