// A seeded random player for long headless runs: presses, keys, tilt, host messages, scene changes.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace moto {

class Engine;
class EventSystem;
class GameObject;
class HostChannel;
class Input;
class PreferenceStore;

/// What a random run did, for its closing line.
struct RandomPlayStats {
    long frames = 0;
    long taps = 0;         ///< presses that reached an element
    long tapsRefused = 0;  ///< presses on an element that was covered, hidden or not interactable
    long holds = 0;
    long keys = 0;
    long screenTouches = 0;  ///< fingers put down anywhere on the screen
    long hostMessages = 0;
    long sceneChanges = 0;
    long restarts = 0;  ///< the game quit and was started again
    long idlePauses = 0;
};

/// Before each frame it may start one action, chosen by a seeded generator from what the loaded
/// scenes offer; the same seed and frame count give the same run, so the same store. Every 1000
/// frames it logs a checkpoint line with the store's digest, the in-use heap and the resident memory.
class RandomPlay {
public:
    /// `minutes` of real time; none: until the caller stops (--frames, --seconds).
    RandomPlay(Engine& engine, Input& input, EventSystem& events, HostChannel* host, PreferenceStore& store,
               std::filesystem::path dataDir, std::uint32_t seed, std::optional<double> minutes);
    ~RandomPlay();
    RandomPlay(const RandomPlay&) = delete;
    RandomPlay& operator=(const RandomPlay&) = delete;

    static constexpr long kCheckpointFrames = 1000;

    /// Runs before the frame's tick.
    void beforeFrame();
    /// Runs after the tick: restarts a game that quit, logs checkpoints.
    void afterFrame();
    /// The real time is up, on a checkpoint frame (so that runs of one seed can be compared there).
    bool finished() const;
    /// Logs the closing lines; false when the in-use heap at the end is more than kHeapGrowthLimit
    /// per cent above the one at a fifth of the run's frames. Each scene holds its own amount, so
    /// a scene's median over the last tenth of the run is set against its median over the tenth
    /// around the fifth, and the scenes' changes are weighed by how often both windows saw them.
    /// Both marks count frames, so a fast and a slow machine compare the same amounts of work.
    bool finish();

    static constexpr double kHeapGrowthLimit = 2.0;

    const RandomPlayStats& stats() const { return stats_; }
    /// FNV-1a over every key, type and value.
    static std::uint64_t digest(const PreferenceStore& store);

private:
    struct Held {
        Handle<GameObject> target;
        std::string key;  ///< a held key when not empty
        long releaseAt = 0;
    };

    std::uint32_t next();
    std::uint32_t below(std::uint32_t bound);
    double realSeconds() const;
    void act();
    void tapSomething(bool hold);
    void pressKey();
    void touchScreen();
    void sendHostMessage();
    void changeScene();
    void quitGame();
    void restart();
    void sample();
    void releaseDue(bool all);
    std::vector<GameObject*> pressable() const;

    // A moment of the week chosen by the seed, so runs do not depend on the calendar.
    class FixedClock final : public Clock {
    public:
        LocalDateTime moment;
        LocalDateTime now() const override { return moment; }
    };

    Engine& engine_;
    Input& input_;
    EventSystem& events_;
    HostChannel* host_;
    PreferenceStore& store_;
    std::filesystem::path dataDir_;
    std::uint64_t state_;
    std::optional<double> minutes_;
    double startSeconds_;
    FixedClock clock_;
    RandomPlayStats stats_;
    std::vector<Held> held_;
    long idleUntil_ = 0;
    int touchFinger_ = -1;
    struct Sample {
        long frames;
        double heapMb;
        double residentMb;
        std::size_t scene;  ///< in sceneNames_
    };
    // At most kMaxSamples, thinned to every other one when full: the run's own record must not be
    // what grows in a run of hours.
    static constexpr std::size_t kMaxSamples = 8192;
    std::vector<std::string> sceneNames_;
    std::vector<Sample> samples_;
    long sampleEvery_ = 1;  ///< in checkpoints
    long checkpoints_ = 0;
};

}  // namespace moto
