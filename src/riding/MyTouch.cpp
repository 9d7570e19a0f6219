// The press state of a touched object: began presses, a finger sliding on presses, ended clicks.
#include "riding/MyTouch.h"

#include "ads/GameAdManager.h"

namespace moto {

// Turns the touches that MyTouchManage writes into touch and isInUpdate into down, up and click
// callbacks. onFrameStep consumes each delivery by clearing isInUpdate, and isTouch pairs every up
// with an earlier down. Subscribers sit in immutable lists that are swapped whole.
std::function<void()> MyTouch::askNewSceneAd = [] { GameAdManager::NewScene(); };

int MyTouch::Event::add(Callback callback) {
    const int id = nextId_.fetch_add(1);
    std::shared_ptr<const List> old = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto copy = std::make_shared<List>(*old);
        // The callback is copied, not moved, since a failed swap reloads the list and builds the
        // copy again.
        copy->push_back({id, callback});
        next = std::move(copy);
    } while (!list_.compare_exchange_weak(old, next));
    return id;
}

void MyTouch::Event::remove(int id) {
    std::shared_ptr<const List> old = list_.load();
    std::shared_ptr<const List> next;
    do {
        auto copy = std::make_shared<List>();
        for (const Entry& e : *old) {
            if (e.id != id) copy->push_back(e);
        }
        next = std::move(copy);
    } while (!list_.compare_exchange_weak(old, next));
}

void MyTouch::Event::raise() const {
    // Holds one snapshot, so callbacks may add or remove subscribers; a change takes effect at the
    // next raise.
    const std::shared_ptr<const List> now = list_.load();
    for (const Entry& e : *now) {
        if (e.callback) e.callback();
    }
}

bool MyTouch::Event::empty() const {
    return list_.load()->empty();
}

void MyTouch::onStarted() {
    if (askNewSceneAd) askNewSceneAd();
}

void MyTouch::onFrameStep() {
    if (!isInUpdate) {
        // Covers a finger that slid off: after a delivery three missed frames are counted, and the
        // fourth raises up without a click.
        if (touchTimeout >= 3 && isTouch) {
            isTouch = false;
            onUp.raise();
        } else if (touchTimeout < INT16_MAX) {
            // Stops at the 16-bit maximum so the count cannot wrap negative.
            ++touchTimeout;
        }
        return;
    }
    touchTimeout = 0;
    isInUpdate = false;
    switch (touch.phase) {
        case TouchPhase::Began:
            isTouch = true;
            onDown.raise();
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (isTouch) {
                isTouch = false;
                onUp.raise();
                if (touch.phase == TouchPhase::Ended) onClick.raise();
            }
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!isTouch) {
                // A finger that slides onto the object presses it.
                touch.phase = TouchPhase::Began;
                isTouch = true;
                onDown.raise();
            }
            break;
    }
}

}  // namespace moto
