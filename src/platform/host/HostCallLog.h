// The calls the game made to the Android host, in order, for scenarios and tests to read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

/// One call the game made: the host method's name and its text arguments.
struct HostCallRecord {
    std::string method;
    std::vector<std::string> args;

    bool operator==(const HostCallRecord&) const = default;
};

/// Calls are made on the main thread only, so the log takes no lock.
class HostCallLog {
public:
    void record(std::string_view method, const std::vector<std::string>& args);
    const std::vector<HostCallRecord>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    /// Calls of that method since the last clear.
    std::size_t count(std::string_view method) const;
    /// "GameVideo1 1, ChaPing" — for failure messages.
    std::string describe() const;

private:
    std::vector<HostCallRecord> calls_;
};

}  // namespace moto
