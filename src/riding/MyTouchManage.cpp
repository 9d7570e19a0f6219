// Touches (and the left mouse button on the desktop host) to MyTouch components by ray cast.
#include "riding/MyTouchManage.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "riding/MyTouch.h"

namespace moto {
namespace {

// Sends each pointer position as a ray from the interface camera and stores the touch on the
// MyTouch of the first collider hit, which acts on it in its own frame step. A collider without
// that component in front takes the touch, and nothing behind it is tried.
void deliver(const Camera& camera, PhysicsWorld& world, const Touch& touch) {
    const Ray ray = camera.screenPointToRay(touch.position);
    RayQuery q;
    q.origin = ray.origin;
    q.direction = ray.direction;
    q.layerMask = ~0u;
    const auto hit = world.raycast(q);
    if (!hit) return;
    if (auto* target = hit->collider->gameObject().getComponent<MyTouch>()) {
        // Two fingers on one object in the same frame leave only the later touch.
        target->touch = touch;
        target->isInUpdate = true;
    }
}

}  // namespace

void MyTouchManage::onStarted() {
    const int uiLayer = GameObject::layerFromName("UI");
    for (Camera* c : Camera::allCameras()) {
        if (c->gameObject().layer() == uiLayer) {
            // Replaces a camera set beforehand; with no match the earlier one stays.
            uiCamera = c;
            return;
        }
    }
}

void MyTouchManage::onFrameStep() {
    const Input* in = engine().service<Input>();
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    const Camera* camera = uiCamera.get();
    if (!in || !world || !camera) return;
    // Every finger, on the desktop host too: a touch screen there plays with fingers alone.
    for (const Touch& t : in->touches()) deliver(*camera, *world, t);
    if (in->platform() != PlatformKind::Desktop) return;
    const bool down = in->mouseButtonDown(0), up = in->mouseButtonUp(0);
    if (!down && !up && !in->mouseButton(0)) return;
    Touch t;
    t.position = in->mousePosition();
    t.phase = down ? TouchPhase::Began : up ? TouchPhase::Ended : TouchPhase::Moved;
    deliver(*camera, *world, t);
}

}  // namespace moto
