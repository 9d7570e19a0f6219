// Handler lists with identity tokens, and the names of the video codes.
#include "ads/AdCallBack.h"

#include "ads/AndroidToolEnum.h"

#include <algorithm>
#include <array>

namespace moto {
namespace {

// Wraps functions as entries with a token, and merges, runs or removes them as lists. A token is
// drawn when a function is first wrapped and is copied along with its entry, so a callback given
// to += can later be given to -= and its entries are found again.
int nextToken() {
    static int token = 0;
    return ++token;
}

}  // namespace

AdCallBack::AdCallBack(std::function<void()> handler) {
    if (handler) handlers_.push_back({nextToken(), std::move(handler)});
}

void AdCallBack::operator()() const {
    const std::vector<Entry> copy = handlers_;  // a handler may change the table it came from
    for (const Entry& e : copy) e.handler();
}

AdCallBack& AdCallBack::operator+=(const AdCallBack& other) {
    handlers_.insert(handlers_.end(), other.handlers_.begin(), other.handlers_.end());
    return *this;
}

AdCallBack& AdCallBack::operator-=(const AdCallBack& other) {
    for (const Entry& gone : other.handlers_) {
        // The search runs from the back, so of two entries with the same token the later one goes.
        // A reverse iterator's base() lies one past its element, hence the std::next.
        auto it = std::find_if(handlers_.rbegin(), handlers_.rend(),
                               [&](const Entry& e) { return e.token == gone.token; });
        if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    }
    return *this;
}

std::string androidToolEnumName(int code) {
    static const std::array<const char*, kAndroidToolEnumCount> names = {
        "None", "VideoClick", "whosyourdaddy", "KillAll", "TP", "NBWeapon", "Respawn"};
    return code >= 0 && code < kAndroidToolEnumCount ? names[static_cast<std::size_t>(code)]
                                                     : std::to_string(code);
}

}  // namespace moto
