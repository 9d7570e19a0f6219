// Logging for every layer: streams its arguments into one line and hands it to the platform log.
#pragma once

#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

enum class LogLevel { Debug, Info, Warn, Error };

/// Receives every line that is logged; tests use it to see error lines.
using LogListener = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    template <class... Args>
    static void debug(const Args&... args) {
        write(LogLevel::Debug, join(args...));
    }
    template <class... Args>
    static void info(const Args&... args) {
        write(LogLevel::Info, join(args...));
    }
    template <class... Args>
    static void warn(const Args&... args) {
        write(LogLevel::Warn, join(args...));
    }
    template <class... Args>
    static void error(const Args&... args) {
        write(LogLevel::Error, join(args...));
    }

    static void write(LogLevel level, std::string_view line);
    /// Lines below this level are dropped before they reach the platform log (listeners see all).
    static void setLevel(LogLevel level);
    /// Drops every line before the platform log (listeners still see them): for the fuzzers, whose
    /// bad inputs would otherwise write millions of error lines.
    static void silence();
    /// Returns an id for removeListener.
    static int addListener(LogListener listener);
    static void removeListener(int id);

private:
    template <class... Args>
    static std::string join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

/// Collects the lines logged while it lives; used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int count(LogLevel level) const;
    bool contains(std::string_view text) const;
    std::string all() const;

private:
    struct Line {
        LogLevel level;
        std::string text;
    };
    mutable std::mutex mutex_;  // lines may be logged from other threads (the host's)
    std::vector<Line> lines_;
    int id_;
};

}  // namespace moto
