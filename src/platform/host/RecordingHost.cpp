// Answers like a host that plays every video to the end, and only when it was asked to.
#include "platform/host/RecordingHost.h"

#include "platform/core/Log.h"
#include "platform/host/HostContract.h"

namespace moto {

bool RecordingHost::invoke(std::string_view method, const std::vector<std::string>& args) {
    if (!available_) {
        Log::error("host call ", method, " failed: the recording host is switched off");
        return false;
    }
    namespace hc = hostcontract;
    if (method == hc::rewardedVideo && answerVideos_ && args.size() == 1) {
        queueMessage(std::string(hc::messageObject), std::string(hc::rewardEarned), args[0]);
    } else if (method == hc::version && !versionAnswer_.empty()) {
        queueMessage(std::string(hc::messageObject), std::string(hc::setVersion), versionAnswer_);
    }
    return true;
}

}  // namespace moto
