// Logs each host call before it is made and keeps the messages that wait for the main thread.
#include "platform/host/HostChannel.h"

#include <utility>

namespace moto {

bool HostChannel::call(std::string_view method, const std::vector<std::string>& args) {
    callLog_.record(method, args);
    return invoke(method, args);
}

void HostChannel::queueMessage(std::string object, std::string operation, std::string text) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({std::move(object), std::move(operation), std::move(text)});
}

std::vector<HostMessage> HostChannel::takeMessages() {
    std::vector<HostMessage> out;
    std::lock_guard lock(queueMutex_);
    out.swap(queue_);
    return out;
}

}  // namespace moto
