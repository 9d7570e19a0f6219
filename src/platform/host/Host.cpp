// Routes game calls to the active channel and the channel's messages to scene objects.
#include "platform/host/Host.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/HostChannel.h"

#include <utility>

namespace moto {

Host::Host(Engine& engine, std::unique_ptr<HostChannel> channel)
    : engine_(engine), channel_(std::move(channel)) {
    engine_.setService<Host>(this);
    engine_.addModule(*this);
}

Host::~Host() {
    engine_.removeModule(*this);
    if (engine_.service<Host>() == this) engine_.setService<Host>(nullptr);
}

Host* Host::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<Host>() : nullptr;
}

void Host::setChannel(std::unique_ptr<HostChannel> channel) {
    channel_ = std::move(channel);
}

bool Host::call(std::string_view method, const std::vector<std::string>& args) {
    if (!channel_) {
        Log::error("host call ", method, " dropped: no host channel is installed");
        return false;
    }
    return channel_->call(method, args);
}

bool Host::available() const {
    return channel_ && channel_->available();
}

void Host::frameBegin(Engine& engine) {
    if (!channel_) return;
    channel_->update(engine);
    // Taken as one batch: a message whose operation calls the host again queues its answer for
    // the next frame instead of growing this loop.
    for (const HostMessage& m : channel_->takeMessages()) engine.sendMessage(m.object, m.operation, m.text);
}

}  // namespace moto
