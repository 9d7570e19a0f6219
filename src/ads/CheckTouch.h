// The chest-tapping popup: a draining bar the player fills by tapping before play goes on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <functional>

namespace moto {

class GameObject;
class Registry;
class Slider;

/// One popup for the whole run, made from the template "Prefab/UIPrefab/ChestTouch" on the first
/// Show and kept across scene loads. At 20 % of the bar it asks for an interstitial, at 60 % for
/// a video (both only while ads are not shielded) and 1 s later it closes and runs its action.
class CheckTouch final : public Component {
public:
    static constexpr const char* templatePath = "Prefab/UIPrefab/ChestTouch";

    /// The single popup; none until the first Show, or once it was destroyed.
    static Handle<CheckTouch> Instance;

    Handle<Slider> slider;
    /// Run when the popup closes; may be empty.
    std::function<void()> action;
    bool isGet = false;
    bool isAd = false;
    Handle<GameObject> boxBg;
    Handle<GameObject> box;
    float origin = 0.0f;
    float form = 0.0f;
    float to = 0.0f;
    float posY = 0.0f;
    int touchID = -1;

    /// Opens the popup with an empty, re-armed bar and `action` as what closing does. False and
    /// one error line when the popup cannot be made.
    static bool Show(std::function<void()> action);
    /// The popup exists and is on screen.
    static bool isShown();

    /// One tap: the bar gains 0.1.
    void TouchCheck();
    /// The threshold test, bound to the bar's value changes.
    void CheckValue();
    /// The closing step, called by name 1 s after the 60 % mark.
    void invoke();
    using Component::invoke;

    void onStarted() override;
    void onPhysicsStep() override;

    static void registerType(Registry& registry);

private:
    // Counts showings, so a close whose action opened the popup again leaves it open.
    std::uint64_t showing_ = 0;
};

}  // namespace moto
