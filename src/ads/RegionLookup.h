// The region shield's lookup: ask the IP-location service where the device is, set a flag from it.
#pragma once

#include "ads/LocationReply.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

namespace moto {

/// Shared by the bridge's and AdManager1's lookups; each passes its own fields.
class RegionLookup {
public:
    RegionLookup() = delete;

    static constexpr const char* path = "/getIp";
    /// A device in this province keeps the flag as it is.
    static constexpr const char* exemptProvince = "广东省";
    /// Overrides the components' endpoint setting (tests point it at their own server).
    static constexpr const char* endpointVariable = "MOTO_LOCATION_ENDPOINT";
    /// The publisher's service is account configuration; this placeholder never resolves.
    static constexpr const char* placeholderEndpoint = "https://location.publisher.invalid";
    static constexpr float timeoutSeconds = 2.0f;

    /// Walks `list` from its first entry: a province of "广东省" stops with the flag unchanged, a
    /// city equal to the entry sets it true and stops, any other entry sets it false and goes on.
    static bool decide(const std::vector<std::string>& list, const LocationReply::Data& data, bool flag);

    /// The endpoint in use: the environment's when it is set, else `configured`.
    static std::string endpoint(const std::string& configured);
    /// "https://host[:port]" plus the path; empty and a reason when the endpoint is not of that
    /// form (another scheme, a path, credentials, blanks or control characters).
    static std::string urlFor(const std::string& endpoint, std::string& error);

    struct Target {
        bool& ShieldAddress;
        std::string& GetjsonText;
        const std::vector<std::string>& PinBiAddress;
        /// The bridge's copy names a failed download "下载失败".
        bool bridge;
    };
    /// The lookup routine; it resumes on the main thread when the request has finished.
    static Routine run(Target target, std::string endpoint);

    /// At most `limit` characters of outside text for a log line, control characters and broken
    /// UTF-8 replaced.
    static std::string forLog(const std::string& text, std::size_t limit = 512);
};

}  // namespace moto
