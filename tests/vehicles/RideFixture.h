// A flat ground with one bike on it, for the vehicle tests.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/geometry/ProceduralMeshes.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/VehicleTypes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace moto {

/// Holds the bike where it stands and gives it a velocity every physics step, before the controller
/// reads it: the wheels roll exactly velocity x time without the bike going anywhere.
class HeldPace final : public Component {
public:
    glm::vec3 velocity{0.0f};
    void onStarted() override {
        position_ = transform().position();
        rotation_ = transform().rotation();
    }
    void moveTo(const glm::vec3& position, const glm::quat& rotation) {
        position_ = position;
        rotation_ = rotation;
    }
    void onPhysicsStep() override {
        auto* body = gameObject().getComponent<RigidBody>();
        body->setPosition(position_);
        body->setRotation(rotation_);
        body->setVelocity(velocity);
        body->setAngularVelocity(glm::vec3(0.0f));
    }

private:
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

/// One engine with a large flat ground and a bike standing on it, facing -Z.
class Ride {
public:
    Ride() : engine(std::string(MOTO_SOURCE_DIR) + "/assets"), input(engine), physics(engine) {
        registerPhysicsTypes(Registry::global());
        registerVehicleTypes(Registry::global());
        // A triangle mesh: ray casts against a large box are off by centimetres.
        ensureProceduralMeshes();
        GameObject& ground = engine.createObject("Ground");
        ground.addComponent<MeshCollider>()->setMeshName("plane:x=2000,z=2000,segments=20");
        GameObject& bike = engine.createObject("Bike");
        bike.setTag("Player");
        bike.transform().setPosition({0.0f, 0.8f, 0.0f});
        body = bike.addComponent<RigidBody>();
        auto* frame = bike.addComponent<BoxCollider>();
        frame->setSize({0.4f, 0.5f, 1.5f});
        frame->setCenter({0.0f, 0.1f, 0.0f});
        bike_ = bike.addComponent<MotorbikeController>();
    }
    ~Ride() { engine.shutdown(); }
    Ride(const Ride&) = delete;
    Ride& operator=(const Ride&) = delete;

    MotorbikeController& bike() { return *bike_; }
    glm::vec3 position() const { return body->position(); }
    float heading() const { return bike_->transform().eulerAngles().y; }
    /// The angle between the bike's up and the sky, degrees.
    float tilt() const { return glm::degrees(std::acos(std::clamp(bike_->transform().up().y, -1.0f, 1.0f))); }
    /// Degrees the bike's top leans to its right of the sky.
    float lean() const {
        const Transform& t = bike_->transform();
        const glm::vec3 flatRight = glm::normalize(glm::cross(t.forward(), glm::vec3(0, 1, 0)));
        return glm::degrees(std::asin(std::clamp(glm::dot(t.up(), flatRight), -1.0f, 1.0f)));
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine.tick(0.02f);
    }

    Engine engine;
    Input input;
    PhysicsWorld physics;
    RigidBody* body = nullptr;

private:
    MotorbikeController* bike_ = nullptr;
};

}  // namespace moto
