// A stand-in for the game's bridge on "AndroidObj": notes each host message with where it arrived.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace moto::test {

class HostReceiver : public Component {
public:
    struct Delivery {
        std::string operation;
        std::string text;
        std::thread::id thread;
        /// The engine's frame count when it arrived: the clock of a frame advances after its
        /// platform events, so a message at the start of frame n+1 sees n.
        std::uint64_t frameCount;
        /// Frame steps run so far.
        int frameSteps;
    };

    std::vector<Delivery> deliveries;
    int frameSteps = 0;

    void onFrameStep() override { ++frameSteps; }

    void AdSuccessCallBack(const std::string& text) { note("AdSuccessCallBack", text); }
    void SetVersion(const std::string& text) { note("SetVersion", text); }
    void Echo(const std::string& text) { note("Echo", text); }

    std::vector<std::string> texts(const std::string& operation) const {
        std::vector<std::string> out;
        for (const Delivery& d : deliveries) {
            if (d.operation == operation) out.push_back(d.text);
        }
        return out;
    }

    static HostReceiver& addTo(Engine& engine) {
        static const bool registered = [] {
            Registry::global()
                .add<HostReceiver>("HostReceiver")
                .op("AdSuccessCallBack", &HostReceiver::AdSuccessCallBack)
                .op("SetVersion", &HostReceiver::SetVersion)
                .op("Echo", &HostReceiver::Echo);
            return true;
        }();
        (void)registered;
        return *engine.createObject("AndroidObj").addComponent<HostReceiver>();
    }

private:
    void note(const char* operation, const std::string& text) {
        deliveries.push_back(
            {operation, text, std::this_thread::get_id(), engine().time().frameCount(), frameSteps});
    }
};

}  // namespace moto::test
