// The shown camera, the safe area left by the riding buttons, and the bike's bounds seen through it.
#include "platform/vehicles/BikeFraming.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicles/RideVehicle.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

/// A box round the biggest bike and its seated rider, from the main body's origin.
constexpr glm::vec3 kBoundsMin{-0.4f, -0.65f, -1.0f};
constexpr glm::vec3 kBoundsMax{0.4f, 1.25f, 1.0f};

// Climbs the parent chain starting with the object itself, so the root counts as part of itself
// and anything nested below it at any depth does too. Reaching the top without meeting the root
// gives false.
bool partOf(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o == &root) return true;
    }
    return false;
}

bool insideCollider(const Collider& c, const glm::vec3& point) {
    // The point is taken into the collider's own axes and measured from its centre, so the tests
    // below need no rotation.
    const glm::vec3 local = c.transform().inverseTransformPoint(point) - c.center();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        const glm::vec3 half = box->size() * 0.5f;
        // Strict comparisons: a point exactly on a face is outside.
        return std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
    }
    if (const auto* ball = dynamic_cast<const SphereCollider*>(&c)) return glm::length(local) < ball->radius();
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const int axis = std::clamp(capsule->direction(), 0, 2);
        // The height includes both round ends: height 2 with radius 0.5 leaves a reach of 0.5 each
        // way. A capsule shorter than its diameter gets 0 and acts as a ball.
        const float reach = std::max(0.0f, capsule->height() * 0.5f - capsule->radius());
        glm::vec3 onAxis(0.0f);
        // The nearest point of the middle segment. With reach 0.5 along y, local (0.3, 0.8, 0)
        // gives (0, 0.5, 0), about 0.42 away, which is inside a radius of 0.5.
        onAxis[axis] = std::clamp(local[axis], -reach, reach);
        return glm::length(local - onAxis) < capsule->radius();
    }
    return false;
}

}  // namespace

Camera* BikeFraming::shownCamera(const GameObject& bike) {
    Camera* shown = nullptr;
    for (Camera* cam : Camera::allCameras()) {
        if (cam->clearFlags == CameraClear::Depth || cam->clearFlags == CameraClear::Nothing) continue;
        if (!cam->draws(bike)) continue;
        // Keeps overwriting, so the last match wins; the result depends on the order of
        // allCameras().
        shown = cam;
    }
    return shown;
}

std::vector<glm::vec4> BikeFraming::buttonRects(const RideButtonPanel& panel) {
    std::vector<glm::vec4> rects;
    for (int i = 0; i < RideButtonPanel::kSlotCount; ++i) {
        GameObject* o = panel.rideButtonObject(static_cast<RideButtonPanel::Slot>(i));
        if (!o || !o->activeInHierarchy()) continue;
        if (const auto placed = UiLayout::placementOf(*o)) rects.push_back(placed->screenBounds());
    }
    return rects;
}

std::array<glm::vec3, 8> BikeFraming::bikeCorners(const RideVehicle& bike) {
    const Transform& t = bike.rideShape();
    std::array<glm::vec3, 8> corners{};
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks min or max on one axis: i = 5 (binary 101) is max x, min y, max z,
        // or (0.4, -0.65, 1.0).
        const glm::vec3 local((i & 1) ? kBoundsMax.x : kBoundsMin.x, (i & 2) ? kBoundsMax.y : kBoundsMin.y,
                              (i & 4) ? kBoundsMax.z : kBoundsMin.z);
        corners[static_cast<std::size_t>(i)] = t.transformPoint(local);
    }
    return corners;
}

bool BikeFraming::bikeInSafeArea(const Camera& camera, const RideVehicle& bike,
                                 const std::vector<glm::vec4>& blocked) {
    const glm::vec4 screen = camera.pixelRect();
    // Starts inside out, so the first corner sets both ends.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& corner : bikeCorners(bike)) {
        const glm::vec3 p = camera.worldToScreenPoint(corner);
        // One corner at or behind the near plane fails the whole test, since its projected
        // position could not be trusted in the box below.
        if (p.z <= camera.nearClipPlane) return false;
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    if (lo.x < screen.x || lo.y < screen.y || hi.x > screen.x + screen.z || hi.y > screen.y + screen.w)
        return false;
    // The bike's screen box against each button's: any overlap hides part of the bike.
    return std::none_of(blocked.begin(), blocked.end(), [&](const glm::vec4& r) {
        // Boxes overlap only if they do so on both axes. Sharing an edge is clear: a button from x
        // 100 with width 50 does not touch a bike box starting at 150.
        return lo.x < r.x + r.z && hi.x > r.x && lo.y < r.y + r.w && hi.y > r.y;
    });
}

std::vector<Handle<Collider>> BikeFraming::solidsBesides(Engine& engine, const RideVehicle& bike) {
    std::vector<Handle<Collider>> solids;
    for (Collider* c : engine.findObjectsOfType<Collider>(true)) {
        // Triggers stop nothing, so they are not solid.
        if (!c->isTrigger() && !partOf(c->gameObject(), bike.rideObject())) solids.emplace_back(c);
    }
    return solids;
}

bool BikeFraming::insideGeometry(const RideVehicle& bike, const std::vector<Handle<Collider>>& solids,
                                 const glm::vec3& point) {
    const Transform& t = bike.rideShape();
    const glm::vec3 local = t.inverseTransformPoint(point);
    if (glm::all(glm::greaterThan(local, kBoundsMin)) && glm::all(glm::lessThan(local, kBoundsMax))) return true;
    return std::any_of(solids.begin(), solids.end(), [&](const Handle<Collider>& c) {
        // State is checked at each test, not when the list was built, so one list can be reused
        // while pieces are switched off or destroyed.
        return c && c->enabled() && c->gameObject().activeInHierarchy() && insideCollider(*c, point);
    });
}

}  // namespace moto
