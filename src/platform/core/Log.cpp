// The log's one sink: spdlog on stderr, plus the listeners tests install.
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace moto {
namespace {

// Sends a line first to the spdlog logger, which filters by level, and then to the registered
// listeners, which get it at any level. One shared LogState holds both sides; its mutex guards the
// listener map and the id counter, while the logger has spdlog's own locking. LogCapture is built
// on top as a listener that is registered for as long as it lives and keeps its lines under a
// mutex of its own.
struct LogState {
    std::mutex mutex;
    std::map<int, LogListener> listeners;
    int nextId = 1;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        logger = spdlog::stderr_color_mt("moto");
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(spdlog::level::info);
    }
};

LogState& state() {
    // Built on the first call, so a line logged during static initialization already finds a
    // working logger.
    static LogState s;
    return s;
}

spdlog::level::level_enum toSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warn:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::write(LogLevel level, std::string_view line) {
    LogState& s = state();
    // The line is passed as an argument, not as the format, so braces in a message are printed as
    // they are.
    s.logger->log(toSpd(level), "{}", line);
    std::vector<LogListener> copy;
    {
        // Listeners are copied under the lock and called after it is released, so a listener may
        // itself log or add and remove listeners without deadlocking.
        std::lock_guard lock(s.mutex);
        for (auto& [id, listener] : s.listeners) copy.push_back(listener);
    }
    for (auto& listener : copy) listener(level, line);
}

void Log::setLevel(LogLevel level) {
    state().logger->set_level(toSpd(level));
}

void Log::silence() {
    state().logger->set_level(spdlog::level::off);
}

int Log::addListener(LogListener listener) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Ids only grow and are not reused, so removing an id twice cannot take out a later listener.
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::removeListener(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

// The listener captures `this` and can run as soon as it is registered; mutex_ and lines_ are
// declared before id_, so they already exist by then.
LogCapture::LogCapture()
    : id_(Log::addListener([this](LogLevel level, std::string_view text) {
          std::lock_guard lock(mutex_);
          lines_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() {
    Log::removeListener(id_);
}

int LogCapture::count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [level](const Line& l) { return l.level == level; }));
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [text](const Line& l) { return l.text.find(text) != std::string::npos; });
}

std::string LogCapture::all() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const Line& l : lines_) out += l.text + "\n";
    return out;
}

}  // namespace moto
