// Sends the frame's touches and mouse to interface elements as pointer events with pointer ids.
#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Handle.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Selectable.h"

#include <glm/glm.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace moto {

class Engine;
class GameObject;

/// Installs itself as the engine's EventSystem service and frame module; add it after Input so
/// that its frameBegin reads this frame's touches and mouse. Each finger presses its own element,
/// so two thumbs hold two buttons and lifting one releases only its button. The object that gets
/// a pointer's events is the first one from the topmost raycast target up its parents that has an
/// enabled PointerHandler component; when that object has a control that is not interactable,
/// nothing gets them.
class EventSystem final : public EngineModule {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* current();

    void frameBegin(Engine& engine) override;

    // ---- pointers, as the frame's input delivers them; also callable directly ----
    void pointerDown(int pointerId, glm::vec2 screenPoint);
    void pointerMove(int pointerId, glm::vec2 screenPoint);
    /// Up goes to the object that got the down; a click follows unless cancelled or moved off it.
    void pointerUp(int pointerId, glm::vec2 screenPoint, bool cancelled = false);
    bool isPressed(int pointerId) const { return presses_.count(pointerId) > 0; }
    /// The object a pointer is holding down, or null.
    GameObject* pressTarget(int pointerId) const;

    /// The object that a pointer down at the point would reach, or null (nothing there, nothing
    /// handles it, or it is not interactable).
    GameObject* receiverAt(glm::vec2 screenPoint);

    Selectable* selected() const { return selected_.get(); }
    /// Deselects the previous selection (an input field then ends its edit).
    void setSelected(Selectable* selectable);

    // ---- scenario helpers: a pointer of their own at the element's centre. Each returns an error
    // text (hidden, covered, not interactable ...), empty when the events were sent. ----
    std::string tap(GameObject& target);
    std::string hold(GameObject& target);
    std::string release(GameObject& target);
    /// Slides the pointer holding `target` by `by` screen pixels, as a finger moves while it holds.
    std::string drag(GameObject& target, glm::vec2 by);
    /// The centre of `target`, where a finger pressing it lands; the error text of tap when a press
    /// there would not reach it.
    std::string pointOn(GameObject& target, glm::vec2& point) { return aim(target, point); }
    /// Whether a player could press `target` (once it is interactable): wholly on the screen and inside the
    /// masks above it, and every part of it (its centre, corners and edges) reaching it rather than something
    /// on top. Inside a scrolled list the list is first scrolled to it, then put back. Empty when so.
    std::string reachable(GameObject& target);

    /// Screen pixels a press may move before the scroller above it takes it over.
    static constexpr float kDragSlop = 12.0f;

private:
    struct Press {
        Handle<GameObject> target;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 position{0.0f};
        Handle<Component> scroller;  // a ScrollHandler above the pressed element
        bool scrolling = false;
    };

    GameObject* receiverOf(GameObject* hit) const;
    bool accepts(const GameObject& receiver) const;
    std::string aim(GameObject& target, glm::vec2& point);
    /// Why a pointer at the point would not reach `target`, empty when it would.
    std::string reachesAt(GameObject& target, glm::vec2 point, bool needInteractable);
    Component* scrollerAbove(GameObject* object) const;
    void readWheel();
    int newSyntheticId();
    void readTouches();
    void readMouse();

    Engine& engine_;
    std::map<int, Press> presses_;
    std::vector<std::pair<Handle<GameObject>, int>> holds_;
    std::set<int> synthetic_;  // ids of our own pointers, mirrored as touches into Input
    // Fingers that came down while a layer above took the pointers; theirs until they lift.
    std::set<int> ignored_;
    int nextSyntheticId_ = 1000;
    Handle<Selectable> selected_;
    std::vector<Touch> touchesScratch_;
    std::vector<int> presentScratch_;
    std::vector<int> lostScratch_;
};

}  // namespace moto
