// The chest popup's bar, thresholds, bobbing chest and closing step.
#include "ads/CheckTouch.h"

#include "ads/AdCallBack.h"
#include "ads/AndroidTool.h"
#include "ads/AndroidToolEnum.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace moto {
namespace {

// Runs a tap-to-fill popup shared through one handle. Show makes or reuses it, empties the bar and
// clears both flags; physics steps then drain the bar while TouchCheck adds to it. CheckValue
// tests the marks, requests ads unless shielded, and at the upper mark schedules invoke by name,
// which runs the stored action and hides the popup.
constexpr float kTapGain = 0.1f;
constexpr float kAdMark = 0.2f;
constexpr float kGetMark = 0.6f;
// A value of 1 drains in 3 s, so one tap's 0.1 is gone after 0.3 s; the bar climbs only when taps
// come faster than that.
constexpr float kSecondsToEmpty = 3.0f;
constexpr float kBackgroundTurnDegrees = -0.15f;
constexpr float kBobStep = 0.015f;

bool adsShielded() {
    return AndroidTool::single().ShieldAddress;
}

}  // namespace

Handle<CheckTouch> CheckTouch::Instance;

bool CheckTouch::Show(std::function<void()> action) {
    CheckTouch* popup = Instance.get();
    if (!popup) {
        Engine* engine = Engine::currentOrNull();
        if (!engine) {
            Log::error("the chest popup cannot open: no engine is running");
            return false;
        }
        GameObject* copy = engine->instantiate(templatePath);
        popup = copy ? copy->getComponentInChildren<CheckTouch>(true) : nullptr;
        if (!popup) {
            if (copy) {
                Log::error("the chest popup cannot open: ", templatePath, " has no CheckTouch");
                engine->destroy(*copy);
            }
            return false;
        }
        Instance = popup;
        // Also kept here, not only when it starts: a scene load in this frame must not take it.
        engine->keepAcrossLoads(*copy);
    }
    // A close still pending from the last showing belongs to that showing's action.
    popup->cancelInvoke("invoke");
    ++popup->showing_;
    popup->action = std::move(action);
    if (Slider* bar = popup->slider.get()) bar->setValue(0.0f);
    popup->isGet = false;
    popup->isAd = false;
    popup->gameObject().setActive(true);
    return true;
}

bool CheckTouch::isShown() {
    const CheckTouch* popup = Instance.get();
    return popup && popup->gameObject().activeInHierarchy();
}

void CheckTouch::onStarted() {
    Instance = this;
    engine().keepAcrossLoads(gameObject());
    if (!slider) Log::error("CheckTouch on ", gameObject().path(), " has no slider: it cannot be filled");
    // The resting height is read once here and both ends of the bob derive from it: 100 gives 130
    // and 70. Without a box all three are 0.
    origin = box ? box->transform().localPosition().y : 0.0f;
    form = origin * 1.3f;
    to = origin * 0.7f;
}

void CheckTouch::onPhysicsStep() {
    if (Slider* bar = slider.get()) bar->setValue(bar->value() - time().fixedDeltaTime() / kSecondsToEmpty);
    if (GameObject* background = boxBg.get())
        background->transform().rotate({0.0f, 0.0f, kBackgroundTurnDegrees});

    // The bob, like the turn, moves a fixed amount per step, so unlike the drain its speed follows
    // the physics rate. A leg takes 67 steps (67 x 0.015 = 1.005); the clamp lands it exactly on
    // `to`, and the swap starts the next leg from there.
    posY += kBobStep;
    const float height = std::lerp(form, to, std::clamp(posY, 0.0f, 1.0f));
    if (posY >= 1.0f) {
        posY = 0.0f;
        std::swap(form, to);
    }
    if (GameObject* chest = box.get()) {
        glm::vec3 p = chest->transform().localPosition();
        p.y = height;
        chest->transform().setLocalPosition(p);
    }
}

void CheckTouch::TouchCheck() {
    if (Slider* bar = slider.get()) bar->setValue(bar->value() + kTapGain);
}

void CheckTouch::CheckValue() {
    const Slider* bar = slider.get();
    if (!bar) return;
    const float value = bar->value();
    // Both flags latch because the draining bar can cross a mark again; without them each crossing
    // would repeat the request.
    if (value >= kAdMark && !isAd) {
        isAd = true;
        if (!adsShielded()) AndroidTool::single().ChaPing(1.0f);
    }
    if (value >= kGetMark && !isGet) {
        isGet = true;
        if (!adsShielded()) AndroidTool::single().CallAdEvent(AndroidToolEnum::None, AdCallBack());
        // Scheduled outside the shield test, so the popup closes with or without ads. The video
        // gets an empty callback, and falling below 0.6 meanwhile does not cancel the close.
        invoke("invoke", 1.0f);
    }
}

void CheckTouch::invoke() {
    const Handle<CheckTouch> self(this);
    const std::uint64_t showing = showing_;
    if (action) {
        // A copy: the action may open the popup again, which replaces `action`.
        const std::function<void()> run = action;
        run();
    }
    // The action may have destroyed the popup, so the handle is tested before the member is read.
    // If the action of showing 4 calls Show, showing_ becomes 5 and the popup stays open.
    if (!self || showing_ != showing) return;
    gameObject().setActive(false);
}

// The cast picks the overload without arguments, since the class also brings in Component::invoke.
// The op keeps the name that Show and CheckValue pass as a string.
void CheckTouch::registerType(Registry& registry) {
    registry.add<CheckTouch>("CheckTouch")
        .field("Instance", &CheckTouch::Instance)
        .field("slider", &CheckTouch::slider)
        .field("isGet", &CheckTouch::isGet)
        .field("isAd", &CheckTouch::isAd)
        .field("boxBg", &CheckTouch::boxBg)
        .field("box", &CheckTouch::box)
        .field("origin", &CheckTouch::origin)
        .field("form", &CheckTouch::form)
        .field("to", &CheckTouch::to)
        .field("posY", &CheckTouch::posY)
        .field("touchID", &CheckTouch::touchID)
        .op("TouchCheck", &CheckTouch::TouchCheck)
        .op("CheckValue", &CheckTouch::CheckValue)
        .op("invoke", static_cast<void (CheckTouch::*)()>(&CheckTouch::invoke));
}

}  // namespace moto
