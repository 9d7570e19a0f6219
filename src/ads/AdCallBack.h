// A reward callback that can hold several handlers; one can be removed again by its token.
#pragma once

#include <functional>
#include <vector>

namespace moto {

class AdCallBack {
public:
    AdCallBack() = default;
    /// A callback of one handler (an empty function gives an empty callback).
    AdCallBack(std::function<void()> handler);

    bool empty() const { return handlers_.empty(); }
    /// Runs every handler in the order they were added.
    void operator()() const;

    AdCallBack& operator+=(const AdCallBack& other);
    /// Removes the handlers of `other` (by identity, as a delegate is removed).
    AdCallBack& operator-=(const AdCallBack& other);

private:
    struct Entry {
        int token;
        std::function<void()> handler;
    };
    std::vector<Entry> handlers_;
};

}  // namespace moto
