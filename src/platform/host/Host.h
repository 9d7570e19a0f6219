// The engine's Android host service: owns the active host channel and delivers its messages each frame.
#pragma once

#include "platform/core/EngineModule.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class Engine;
class HostChannel;

/// Add it after Input, so that a channel reading the pointer (the desktop overlays) sees this
/// frame's input.
class Host final : public EngineModule {
public:
    /// Installs itself as the engine's Host service and frame module, with `channel` active.
    Host(Engine& engine, std::unique_ptr<HostChannel> channel);
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// The Host of the current engine; null when none was installed.
    static Host* current();

    /// Null only when the application installed none.
    HostChannel* channel() const { return channel_.get(); }
    /// Messages still queued on the old channel are dropped with it.
    void setChannel(std::unique_ptr<HostChannel> channel);

    /// Calls a void method of the host activity; false and one error line when it cannot.
    bool call(std::string_view method, const std::vector<std::string>& args = {});
    bool available() const;

    /// Lets the channel look at the frame, then hands each queued message to
    /// `Engine::sendMessage`, oldest first.
    void frameBegin(Engine& engine) override;

private:
    Engine& engine_;
    std::unique_ptr<HostChannel> channel_;
};

}  // namespace moto
