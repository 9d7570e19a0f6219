// Touch events on a scene object with a collider: down, up and click, fed by MyTouchManage.
#pragma once

#include "platform/core/Component.h"
#include "platform/input/Input.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace moto {

class MyTouch final : public Component {
public:
    using Callback = std::function<void()>;
    /// A list of subscribers that adding and removing replace as a whole, by compare-and-swap.
    class Event {
    public:
        /// Returns an id for remove.
        int add(Callback callback);
        void remove(int id);
        void raise() const;
        bool empty() const;

    private:
        struct Entry {
            int id;
            Callback callback;
        };
        using List = std::vector<Entry>;
        std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
        std::atomic<int> nextId_{1};
    };

    /// Asked once by every MyTouch when it starts: the new-scene interstitial of the ad placements
    /// (GameAdManager::NewScene); tests put their own counter here.
    static std::function<void()> askNewSceneAd;

    Touch touch;
    bool isInUpdate = false;
    bool isTouch = false;
    Event onClick;
    Event onDown;
    Event onUp;
    std::int16_t touchTimeout = 0;

    void onStarted() override;
    void onFrameStep() override;
};

}  // namespace moto
