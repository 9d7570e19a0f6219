// A host for tests: keeps every call and answers videos and the channel question when told to.
#pragma once

#include "platform/host/HostChannel.h"

#include <string>

namespace moto {

class RecordingHost final : public HostChannel {
public:
    /// When on, "GameVideo1" gets "AdSuccessCallBack" back with its code, as if watched to the end.
    void answerVideos(bool on) { answerVideos_ = on; }
    /// When not empty, "Version" gets "SetVersion" back with this channel name.
    void answerVersion(std::string channel) { versionAnswer_ = std::move(channel); }
    /// An unavailable recorder still logs the calls, and fails them as a missing host would.
    void setAvailable(bool on) { available_ = on; }

    bool available() const override { return available_; }
    std::string_view name() const override { return "recording"; }

protected:
    bool invoke(std::string_view method, const std::vector<std::string>& args) override;

private:
    bool answerVideos_ = false;
    bool available_ = true;
    std::string versionAnswer_;
};

}  // namespace moto
