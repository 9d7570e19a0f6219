// The lookup routine, its address checks, the decision over the city list and its log lines.
#include "ads/RegionLookup.h"

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpOperation.h"

#include <chrono>
#include <cstdlib>
#include <memory>

namespace moto {
namespace {

// Decides whether ads are withheld from what a location service says about the device. run builds
// the address with urlFor, waits for the request, parses the body and lets decide set the caller's
// flag. An unreadable reply or an expired wait keeps the flag, while a failed request or refused
// address sets it to true. Outside text passes through forLog before it is logged.
constexpr const char* kScheme = "https://";

bool authorityChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == ':' || c == '[' || c == ']';
}

const char* trueFalse(bool flag) {
    return flag ? "True" : "False";
}

}  // namespace

// The province does not change during the walk, so an exempt one returns at the first entry,
// before the flag is touched. With the list {A, B} and city B, A sets the flag to false and B
// returns true; city C ends false. An empty list returns the flag as given.
bool RegionLookup::decide(const std::vector<std::string>& list, const LocationReply::Data& data, bool flag) {
    for (const std::string& entry : list) {
        if (data.province == exemptProvince) return flag;
        if (data.city == entry) return true;
        flag = false;
    }
    return flag;
}

std::string RegionLookup::endpoint(const std::string& configured) {
    const char* env = std::getenv(endpointVariable);
    // A variable that is set but empty counts as unset. run does not call this; it uses the
    // endpoint text it is handed.
    return env && *env ? std::string(env) : configured;
}

std::string RegionLookup::urlFor(const std::string& endpoint, std::string& error) {
    const std::string shown = forLog(endpoint, 120);
    if (!endpoint.starts_with(kScheme)) {
        error = "refused: the endpoint \"" + shown + "\" is not an https:// address";
        return {};
    }
    std::string authority = endpoint.substr(std::char_traits<char>::length(kScheme));
    if (authority.ends_with('/')) authority.pop_back();
    if (authority.empty() || authority.size() > 255) {
        error = "refused: the endpoint \"" + shown + "\" has no host";
        return {};
    }
    for (char c : authority) {
        // Only characters a host and port can need pass, so '/', '@', '?' and '#' are refused and
        // cannot shift where the appended path begins.
        if (!authorityChar(c)) {
            error = "refused: the endpoint \"" + shown + "\" is more than https://host[:port]";
            return {};
        }
    }
    return kScheme + authority + path;
}

// The limit counts decoded characters, while the suffix gives the size of the whole text in bytes:
// 200 three-byte characters with a limit of 120 show 120, then "... (600 bytes)". A text of
// exactly `limit` characters gets no suffix. Line breaks become '?', so they cannot split a log
// entry.
std::string RegionLookup::forLog(const std::string& text, std::size_t limit) {
    std::string out;
    std::size_t shown = 0;
    for (char32_t c : utf8::decode(text)) {
        if (shown == limit) {
            out += "... (" + std::to_string(text.size()) + " bytes)";
            break;
        }
        utf8::append(out, c < 0x20 || c == 0x7f ? U'?' : c);
        ++shown;
    }
    return out;
}

// Target holds references, so the caller's fields must outlive the routine; the endpoint is taken
// by value and lives in the routine's frame.
Routine RegionLookup::run(Target target, std::string endpointText) {
    std::string error;
    const std::string url = urlFor(endpointText, error);
    HttpClient* client = HttpClient::current();
    std::shared_ptr<const HttpOperation> operation;
    if (!url.empty() && !client) error = "no HTTP client is running";
    if (!url.empty() && client) {
        operation = client->get({url, timeoutSeconds});
        // The client's own time-out ends the request; this only keeps a stuck one from holding
        // the routine. Wall time, as the request's: headless frames run faster than real time.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        // A named awaitable: GCC 12 destroys a capturing temporary of a co_await expression twice
        // when the routine is ended while it waits.
        WaitUntil finished = waitUntil(
            [operation, giveUp] { return operation->isDone() || std::chrono::steady_clock::now() > giveUp; });
        co_await finished;
        // The 4 s wait outlasts the 2 s request time-out, so an ordinary time-out arrives as a
        // finished, failed reply and takes the path at the end. This branch handles an operation
        // that is still not done.
        if (!operation->isDone()) {
            Log::error("location lookup: no answer in time; the shield flag stays ",
                       trueFalse(target.ShieldAddress));
            Log::info("当前是否白包", trueFalse(target.ShieldAddress));
            co_return;
        }
        const HttpReply& reply = operation->reply();
        if (reply.ok()) {
            // Stored before parsing, so the caller holds the raw body even when it cannot be read.
            target.GetjsonText = reply.body;
            Log::info("下载成功！！", forLog(reply.body));
            std::optional<LocationReply> parsed = LocationReply::parse(reply.body, error);
            if (!parsed) {
                Log::error("the location reply cannot be read: ", error, "; the shield flag stays ",
                           trueFalse(target.ShieldAddress));
                co_return;
            }
            Log::info("当前城市", forLog(parsed->data.city, 64));
            target.ShieldAddress = decide(target.PinBiAddress, parsed->data, target.ShieldAddress);
            Log::info("当前是否白包", trueFalse(target.ShieldAddress));
            co_return;
        }
        error = reply.error;
    }
    // No network, a server error, the time-out or a refused address: ads are withheld.
    target.ShieldAddress = true;
    if (target.bridge) {
        Log::error("下载失败", forLog(error));
    } else {
        Log::error("location lookup failed: ", forLog(error));
    }
    Log::info("当前是否白包", trueFalse(target.ShieldAddress));
}

}  // namespace moto
