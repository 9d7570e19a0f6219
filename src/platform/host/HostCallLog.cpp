// Keeps the host calls in order and reads them back.
#include "platform/host/HostCallLog.h"

#include <algorithm>

namespace moto {

// Appends each call as an owned copy, so a record outlives the views and arguments it came from,
// and works out counts and text by scanning the list.
void HostCallLog::record(std::string_view method, const std::vector<std::string>& args) {
    calls_.push_back({std::string(method), args});
}

std::size_t HostCallLog::count(std::string_view method) const {
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [method](const HostCallRecord& c) { return c.method == method; }));
}

std::string HostCallLog::describe() const {
    std::string out;
    for (const HostCallRecord& c : calls_) {
        if (!out.empty()) out += ", ";
        out += c.method;
        // Arguments follow the method after a space and unquoted, so one with spaces in it reads
        // like several.
        for (const std::string& a : c.args) out += " " + a;
    }
    return out.empty() ? "no host calls" : out;
}

}  // namespace moto
