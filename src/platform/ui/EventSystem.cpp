// Pointer dispatch: hit test, receiver search up the hierarchy, down/up/click/drag by pointer id.
#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollHandler.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <exception>
#include <sstream>

namespace moto {
namespace {

// Collects the handlers as handles before an event goes out, so a call that destroys or disables a
// later component cannot leave the loop in deliver with a dead pointer. The order is that of the
// object's components.
std::vector<Handle<Component>> handlersOn(const GameObject& object) {
    std::vector<Handle<Component>> out;
    for (const auto& c : object.components()) {
        if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) out.emplace_back(c.get());
    }
    return out;
}

/// Calls the event on each handler still alive and enabled; a handler that throws is one error line.
template <class F>
void deliver(const std::vector<Handle<Component>>& handlers, const char* what, F&& call) {
    for (const Handle<Component>& h : handlers) {
        // Looked up again for each entry, because an earlier handler in the same list may have
        // destroyed or disabled this one.
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            // The reference cast relies on the list coming from handlersOn, which admits nothing
            // but PointerHandler components.
            call(*dynamic_cast<PointerHandler*>(c));
        } catch (const std::exception& e) {
            Log::error("ui: ", what, " on ", c->gameObject().path(), " failed: ", e.what());
        }
    }
}

std::string pointText(glm::vec2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    engine_.setService<EventSystem>(this);
    engine_.addModule(*this);
}

EventSystem::~EventSystem() {
    engine_.removeModule(*this);
    // Another EventSystem may have taken over the service since; its registration must survive
    // this one's end.
    if (engine_.service<EventSystem>() == this) engine_.setService<EventSystem>(nullptr);
}

EventSystem* EventSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<EventSystem>() : nullptr;
}

GameObject* EventSystem::pressTarget(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it == presses_.end() ? nullptr : it->second.target.get();
}

// Starts with the hit object itself and climbs: a press on a label inside a button lands on the
// button. An object whose handlers are disabled is passed over and its parent is tried.
GameObject* EventSystem::receiverOf(GameObject* hit) const {
    for (GameObject* o = hit; o; o = o->parent()) {
        if (!handlersOn(*o).empty()) return o;
    }
    return nullptr;
}

// A disabled Selectable has no say here; one that is enabled but not interactable blocks the whole
// object. Since receiverOf has already chosen the object, a blocked press is swallowed rather than
// handed on to a parent.
bool EventSystem::accepts(const GameObject& receiver) const {
    for (const auto& c : receiver.components()) {
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled() && !s->isInteractable())
            return false;
    }
    return true;
}

GameObject* EventSystem::receiverAt(glm::vec2 point) {
    UiSystem* ui = engine_.service<UiSystem>();
    if (!ui) return nullptr;
    // Elements may have moved since the last event, even within this frame, so the layout is
    // brought up to date before the raycast.
    ui->layout();
    const UiElement* hit = ui->raycast(point);
    GameObject* receiver = hit ? receiverOf(hit->object) : nullptr;
    return receiver && accepts(*receiver) ? receiver : nullptr;
}

void EventSystem::setSelected(Selectable* selectable) {
    Selectable* previous = selected_.get();
    // Stored before onDeselect runs, so code called from there already sees the new selection.
    // Selecting the same control again deselects nothing.
    selected_ = selectable;
    if (previous && previous != selectable) previous->onDeselect();
}

// The nearest enabled scroller wins, counting the object itself, so a list nested in another list
// scrolls first. Null in gives null out.
Component* EventSystem::scrollerAbove(GameObject* object) const {
    for (GameObject* o = object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<ScrollHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
        }
    }
    return nullptr;
}

void EventSystem::pointerDown(int id, glm::vec2 point) {
    if (presses_.count(id)) pointerUp(id, point, true);  // a down we never saw end
    GameObject* receiver = receiverAt(point);
    // Recorded even when nothing was hit: the id then counts as pressed, and its later moves and
    // up find a null target and do nothing. It is stored before the handlers run, so they can
    // already ask about the press.
    presses_[id] = Press{receiver, point, point, Handle<Component>(scrollerAbove(receiver)), false};

    // Pressing anything else ends the selection (an input field's edit).
    Selectable* picked = receiver ? receiver->getComponent<Selectable>() : nullptr;
    // Pressing the selected control again leaves it selected, so onDeselect does not run.
    if (selected_ && selected_.get() != picked) setSelected(nullptr);
    if (!receiver) return;
    if (picked) selected_ = picked;
    const PointerEvent event{id, point, point};
    deliver(handlersOn(*receiver), "pointer down", [&](PointerHandler& h) { h.onPointerDown(event); });
}

void EventSystem::pointerMove(int id, glm::vec2 point) {
    auto it = presses_.find(id);
    // A pointer that has not moved sends nothing, which lets readMouse call this on each frame of
    // a held button.
    if (it == presses_.end() || it->second.position == point) return;
    Press& press = it->second;
    const glm::vec2 before = press.position;
    press.position = point;
    // Measured from where the press began, not from the last position, so slow movement adds up.
    // Pressed at (100, 100), a move to (100, 110) is 10 pixels and still a drag; (100, 113) is 13,
    // above the slop of 12, and starts the scroll.
    if (!press.scrolling && press.scroller && glm::length(point - press.pressPosition) > kDragSlop) {
        // The press becomes a scroll: the pressed element lets go without a click.
        press.scrolling = true;
        if (GameObject* pressed = press.target.get()) {
            const PointerEvent up{id, point, press.pressPosition};
            deliver(handlersOn(*pressed), "pointer up", [&](PointerHandler& h) { h.onPointerUp(up); });
        }
        const Handle<Component> scroller = press.scroller;
        // The first scroll step covers the whole way since the press, slop included, so the
        // content catches up with the finger: (0, 13) in the example above. Later steps send just
        // the change since the previous move.
        if (auto* s = dynamic_cast<ScrollHandler*>(scroller.get()))
            s->onScrollDrag(point - press.pressPosition);
        return;
    }
    if (press.scrolling) {
        // If the scroller is destroyed or disabled midway, the moves are dropped; the press stays
        // a scroll and does not go back to dragging its element.
        if (auto* s = dynamic_cast<ScrollHandler*>(press.scroller.get());
            s && press.scroller->isActiveAndEnabled())
            s->onScrollDrag(point - before);
        return;
    }
    // The drag stays with the object that took the down, wherever the pointer is now. If that
    // object is gone, the move ends here.
    GameObject* target = press.target.get();
    if (!target) return;
    const PointerEvent event{id, point, it->second.pressPosition};
    deliver(handlersOn(*target), "pointer drag", [&](PointerHandler& h) { h.onPointerDrag(event); });
}

void EventSystem::pointerUp(int id, glm::vec2 point, bool cancelled) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    // Copied and erased before any handler runs, so a handler that asks sees the pointer as
    // released, may press with the same id again, and cannot cause a second up for this press.
    const Press press = it->second;
    presses_.erase(it);
    if (press.scrolling) return;  // its element had its up when the scroll began
    GameObject* target = press.target.get();
    if (!target) return;
    const PointerEvent event{id, point, press.pressPosition};
    deliver(handlersOn(*target), "pointer up", [&](PointerHandler& h) { h.onPointerUp(event); });
    // The up handler may have destroyed the target, so its handle is tested again before the
    // click.
    if (cancelled || !press.target) return;
    // The click needs a fresh hit test to find the same receiver. Sliding off a button, or the
    // button ceasing to be interactable while held, gives an up without a click.
    if (receiverAt(point) != press.target.get()) return;
    deliver(handlersOn(*press.target), "pointer click", [&](PointerHandler& h) { h.onPointerClick(event); });
}

void EventSystem::readTouches() {
    Input* input = engine_.service<Input>();
    if (!input) return;
    // Copied, as handlers may queue more; the scratch lists keep their room, so a steady frame
    // with fingers down allocates nothing.
    std::vector<Touch>& touches = touchesScratch_;
    touches.assign(input->touches().begin(), input->touches().end());
    const bool captured = input->pointersCaptured();
    std::vector<int>& present = presentScratch_;
    present.clear();
    const auto isPresent = [&present](int id) {
        return std::find(present.begin(), present.end(), id) != present.end();
    };
    for (const Touch& t : touches) {
        // Noted before the skips below, because the clean-up at the end needs to know about
        // ignored and synthetic ids too.
        present.push_back(t.fingerId);
        // hold, drag and release call the pointer methods themselves; acting on their mirrored
        // touch as well would send each event twice.
        if (synthetic_.count(t.fingerId)) continue;
        // A finger on the screen during a capture loses its press without a click and goes into
        // ignored_. If the capture ends while it is still down, it does not start acting halfway
        // through its gesture.
        if (captured) {
            if (isPressed(t.fingerId)) pointerUp(t.fingerId, t.position, true);
            ignored_.insert(t.fingerId);
            continue;
        }
        if (ignored_.count(t.fingerId)) continue;
        switch (t.phase) {
            case TouchPhase::Began:
                pointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                pointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                // A touch that began and ended between two frames is a whole tap.
                if (!isPressed(t.fingerId)) pointerDown(t.fingerId, t.position);
                // The last movement is applied before the up, so a quick flick that passes the
                // slop in its final frame becomes a scroll and not a click.
                pointerMove(t.fingerId, t.position);
                pointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                pointerUp(t.fingerId, t.position, true);
                break;
        }
    }
    // Fingers gone without an end (a lost event) release their element, with no click.
    std::vector<int>& lost = lostScratch_;
    lost.clear();
    // Ids are gathered first because pointerUp erases from presses_, which must not happen during
    // this loop. The mouse is left out as it is not among the touches, and synthetic pointers end
    // through release.
    for (const auto& [id, press] : presses_) {
        if (id != PointerEvent::kMouse && !synthetic_.count(id) && !isPresent(id)) lost.push_back(id);
    }
    for (int id : lost) pointerUp(id, presses_[id].position, true);
    // An ignored id is dropped once its finger has lifted or vanished, so a later finger given the
    // same id works normally.
    std::erase_if(ignored_, [&](int id) {
        const auto t =
            std::find_if(touches.begin(), touches.end(), [id](const Touch& x) { return x.fingerId == id; });
        return t == touches.end() || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
    });
    // Our own pointers are forgotten once released and gone from the input's touches.
    std::erase_if(synthetic_, [&](int id) {
        // An id stays synthetic while it is held and while its mirrored touch is still in the
        // input. Dropped sooner, the remaining touch would be read above as a real finger.
        const bool held =
            std::any_of(holds_.begin(), holds_.end(), [id](const auto& h) { return h.second == id; });
        return !held && !isPresent(id);
    });
}

void EventSystem::readMouse() {
    Input* input = engine_.service<Input>();
    if (!input) return;
    const glm::vec2 p = input->mousePosition();
    // A capture cancels the current press and skips the rest. A button still held when the capture
    // ends does not press anything until it goes down anew.
    if (input->pointersCaptured()) {
        if (isPressed(PointerEvent::kMouse)) pointerUp(PointerEvent::kMouse, p, true);
        return;
    }
    const bool down = input->mouseButtonDown(0), up = input->mouseButtonUp(0), held = input->mouseButton(0);
    // With all three flags set the button ended the frame pressed, so the old press must be
    // released first. Down and up without held is a whole click within the frame and runs through
    // the lines below in the order down, move, up.
    if (down && up && held) {
        // Released and pressed again within one frame.
        pointerUp(PointerEvent::kMouse, p);
        pointerDown(PointerEvent::kMouse, p);
        return;
    }
    if (down) pointerDown(PointerEvent::kMouse, p);
    if (isPressed(PointerEvent::kMouse)) pointerMove(PointerEvent::kMouse, p);
    if (up) pointerUp(PointerEvent::kMouse, p);
}

void EventSystem::readWheel() {
    Input* input = engine_.service<Input>();
    if (!input || input->pointersCaptured() || input->mouseWheel() == glm::vec2(0.0f)) return;
    UiSystem* ui = engine_.service<UiSystem>();
    if (!ui) return;
    ui->layout();
    // Works from the element under the mouse itself and not from a receiver, so the wheel also
    // scrolls over pictures and texts that handle no pointer events.
    const UiElement* hit = ui->raycast(input->mousePosition());
    Component* scroller = hit ? scrollerAbove(hit->object) : nullptr;
    if (auto* s = dynamic_cast<ScrollHandler*>(scroller)) s->onScrollWheel(input->mouseWheel());
}

// Dead holds are cleared first, so that readTouches already finds their ids no longer held.
// Touches, mouse and wheel follow in that order.
void EventSystem::frameBegin(Engine&) {
    // Holds whose element was destroyed let go of their pointer.
    for (auto it = holds_.begin(); it != holds_.end();) {
        if (it->first) {
            ++it;
            continue;
        }
        const int id = it->second;
        it = holds_.erase(it);
        if (Input* input = engine_.service<Input>())
            input->queueTouch(id, glm::vec2(0.0f), TouchPhase::Ended);
        // The event receiver may be a living parent of the destroyed object. It gets its up, but
        // as a cancelled one, so no click follows.
        pointerUp(id, glm::vec2(0.0f), true);
    }
    readTouches();
    readMouse();
    readWheel();
}

// ---- scenario helpers ----

int EventSystem::newSyntheticId() {
    // Gathers the ids in use by held pointers, open presses and real fingers. The counter then
    // moves past them: if 1000 is taken, 1001 is returned and the next search begins at 1002.
    std::set<int> taken(synthetic_);
    for (const auto& [id, press] : presses_) taken.insert(id);
    if (Input* input = engine_.service<Input>()) {
        for (const Touch& t : input->touches()) taken.insert(t.fingerId);
    }
    while (taken.count(nextSyntheticId_)) ++nextSyntheticId_;
    return nextSyntheticId_++;
}

// Finds the screen point for a press on the target and checks that it would arrive. The point may
// be set even when an error text comes back, so callers must go by the text.
std::string EventSystem::aim(GameObject& target, glm::vec2& point) {
    const std::string name = target.path();
    if (target.isDestroying()) return name + " is being destroyed";
    if (!target.activeInHierarchy()) return name + " is hidden (it or a parent is inactive)";
    UiSystem* ui = engine_.service<UiSystem>();
    if (!ui) return "no user interface system is running";
    auto placement = UiLayout::placementOf(target);
    if (!placement) return name + " is not on an active canvas";
    point = placement->screenCentre();
    return reachesAt(target, point, true);
}

// The tests run from the general to the particular, and the first that fails gives the text: off
// the screen, clipped, nothing hit, covered, not handled, taken by a child, not interactable.
std::string EventSystem::reachesAt(GameObject& target, glm::vec2 point, bool needInteractable) {
    const std::string name = target.path();
    UiSystem* ui = engine_.service<UiSystem>();
    if (!ui) return "no user interface system is running";
    const glm::vec2 screen(static_cast<float>(engine_.screen().width()),
                           static_cast<float>(engine_.screen().height()));
    // The right and bottom edges are outside: on a screen 1920 wide, x = 1919 passes and x = 1920
    // does not.
    if (point.x < 0.0f || point.y < 0.0f || point.x >= screen.x || point.y >= screen.y) {
        return name + " is off the screen at " + pointText(point) + " (the screen is " + pointText(screen) +
               ")";
    }
    ui->layout();
    // Asked before the raycast, so that the text speaks of clipping and not of whatever else lies
    // at that point.
    for (const UiElement& e : ui->elements()) {
        if (e.object == &target && !e.insideClip(point))
            return name + " is scrolled or clipped out of view at " + pointText(point);
    }
    const UiElement* hit = ui->raycast(point);
    if (!hit) {
        Graphic* own = target.getComponent<Graphic>();
        if (own && !own->enabled()) return name + " is hidden (its graphic is disabled)";
        return "nothing at " + pointText(point) + " on " + name +
               " takes pointers (no raycast target there, or a canvas group lets them through)";
    }
    // Hitting a descendant counts as reaching the target, as with the label on a button.
    if (hit->object != &target && !hit->object->isChildOf(target)) {
        return name + " is covered by " + hit->object->path() + " at " + pointText(point);
    }
    GameObject* receiver = receiverOf(hit->object);
    if (!receiver) return "nothing at " + pointText(point) + " on " + name + " handles pointer events";
    // A descendant with a handler of its own would take the press instead of the target. A
    // receiver that is the target or one of its parents is accepted.
    if (receiver != &target && receiver->isChildOf(target)) {
        return pointText(point) + " on " + name + " is taken by " + receiver->path() +
               "; aim at that instead";
    }
    if (needInteractable && !accepts(*receiver)) return receiver->path() + " is not interactable";
    return {};
}

std::string EventSystem::reachable(GameObject& target) {
    const std::string name = target.path();
    if (!target.activeInHierarchy()) return name + " is hidden (it or a parent is inactive)";
    // A player scrolls a list to what they want; the check does the same, then puts it back.
    ScrollRect* list = nullptr;
    // Searches from the parent upwards and stops at the nearest enabled list; outer lists around
    // it are not scrolled.
    for (GameObject* o = target.parent(); o && !list; o = o->parent()) {
        if (auto* s = o->getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) list = s;
    }
    RectTransform* content = list ? list->content.get() : nullptr;
    // Kept before reveal moves the content and set again below, whether the check succeeds or not.
    const glm::vec3 scrolled = content ? content->transform().localPosition() : glm::vec3(0.0f);
    if (list) list->reveal(target);
    std::string why;
    if (auto placement = UiLayout::placementOf(target); !placement) {
        why = name + " is not on an active canvas";
    } else {
        // Its centre, the middles of its edges and its corners, a little inside the rectangle.
        const glm::vec2 lo = placement->min + placement->size * 0.04f,
                        hi = placement->max() - placement->size * 0.04f;
        // The test points lie 4% in from each edge. For a rectangle from 0 to 100 that gives 4, 50
        // and 96 on each axis, so rounding at the border cannot fail the check.
        const glm::vec2 mid = (lo + hi) * 0.5f;
        for (glm::vec2 local :
             {mid, lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y), glm::vec2(mid.x, lo.y),
              glm::vec2(mid.x, hi.y), glm::vec2(lo.x, mid.y), glm::vec2(hi.x, mid.y)}) {
            // Interactability is not asked for here, so a greyed-out button can still count as
            // reachable.
            why = reachesAt(target, placement->toScreenPoint(local), false);
            if (!why.empty()) break;
        }
    }
    if (content) content->transform().setLocalPosition(scrolled);
    return why;
}

std::string EventSystem::tap(GameObject& target) {
    glm::vec2 point;
    if (std::string why = aim(target, point); !why.empty()) return why;
    // Down and up both happen within this call, so the id is neither mirrored as a touch nor
    // entered in synthetic_.
    const int id = newSyntheticId();
    pointerDown(id, point);
    pointerUp(id, point);
    return {};
}

std::string EventSystem::hold(GameObject& target) {
    for (const auto& [h, id] : holds_) {
        if (h.get() == &target) return target.path() + " is already held";
    }
    glm::vec2 point;
    if (std::string why = aim(target, point); !why.empty()) return why;
    const int id = newSyntheticId();
    // Registered before the touch is queued, so readTouches knows the mirrored touch as ours when
    // it arrives.
    synthetic_.insert(id);
    // Mirrored as a touch, so game code that checks the screen's fingers sees this one too.
    if (Input* input = engine_.service<Input>()) input->queueTouch(id, point, TouchPhase::Began);
    pointerDown(id, point);
    holds_.emplace_back(&target, id);
    return {};
}

std::string EventSystem::release(GameObject& target) {
    auto it =
        std::find_if(holds_.begin(), holds_.end(), [&](const auto& h) { return h.first.get() == &target; });
    if (it == holds_.end()) return target.path() + " is not held (hold it first)";
    const int id = it->second;
    // The id stays in synthetic_ after this; readTouches forgets it once the mirrored touch has
    // left the input.
    holds_.erase(it);
    auto press = presses_.find(id);
    // Where the finger is now: a dragged hold lifts where the drag left it.
    const glm::vec2 point = press != presses_.end() ? press->second.position : glm::vec2(0.0f);
    if (Input* input = engine_.service<Input>()) input->queueTouch(id, point, TouchPhase::Ended);
    // An ordinary up, not a cancelled one: a click follows if the pointer is still over the same
    // receiver and the press has not become a scroll.
    pointerUp(id, point);
    return {};
}

std::string EventSystem::drag(GameObject& target, glm::vec2 by) {
    auto it =
        std::find_if(holds_.begin(), holds_.end(), [&](const auto& h) { return h.first.get() == &target; });
    if (it == holds_.end()) return target.path() + " is not held (hold it first)";
    const int id = it->second;
    auto press = presses_.find(id);
    // The hold can outlast its press, for example when pointerUp was called directly with this id.
    if (press == presses_.end()) return target.path() + " was let go of";
    // Steps add up from the last position. Two drags by (0, 10) end 20 pixels from the press, so
    // with a scroller above, the first is a drag and the second passes the slop and scrolls.
    const glm::vec2 point = press->second.position + by;
    if (Input* input = engine_.service<Input>()) input->queueTouch(id, point, TouchPhase::Moved);
    pointerMove(id, point);
    return {};
}

}  // namespace moto
