// The random player: picks one action now and then from what the screen offers, from its own seed.
#include "platform/app/RandomPlay.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/HostChannel.h"
#include "platform/host/HostContract.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHandler.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace moto {
namespace {

// Plays the game with seeded random input and judges at the end whether its heap grew. The step
// before a frame ends presses that are due, then may pick one action; the step after it counts the
// frame, restarts a game that was quit and, at checkpoints, records memory. Taps end by
// themselves, while holds, keys and touches go into one held list with the frame that ends them.
// Every choice draws from one number sequence, so adding or moving a draw changes all later
// actions of a seed.
constexpr std::array kKeys{"W",    "A",    "S",     "D",     "C",         "Up",
                           "Down", "Left", "Right", "Space", "LeftShift", "Return"};
// What the host sends: the reward codes the game asks for, and texts it must refuse.
constexpr std::array kRewardTexts{"1", "2", "3", "0", " 2 ", "+3", "-1", "007", "", "junk", "99999999999"};
constexpr std::array kChannels{"Vivo", "Oppo", "Huawei", "Desktop", ""};
// Includes multi-byte characters, blanks alone, a long text and a tab, so text fields meet more
// than plain letters.
constexpr std::array kTyped{"Ana", "ライダー", "x", "  ", "a very long rider name that goes on", "\t"};

// The clock's zero point is arbitrary, so only differences between two readings mean anything. It
// does not jump when the system time is set.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The first two numbers in statm are total and resident size in pages: 25600 resident pages of
// 4096 bytes give 100 MB. Gives 0 when the file cannot be opened or read.
double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Adds the bytes in use inside malloc's arenas to those in blocks it mapped separately, since
// large allocations appear only in the second figure. Freed memory that malloc keeps for reuse is
// not counted.
double heapMb() {
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

}  // namespace

RandomPlay::RandomPlay(Engine& engine, Input& input, EventSystem& events, HostChannel* host,
                       PreferenceStore& store, std::filesystem::path dataDir, std::uint32_t seed,
                       std::optional<double> minutes)
    : engine_(engine),
      input_(input),
      events_(events),
      host_(host),
      store_(store),
      dataDir_(std::move(dataDir)),
      state_(0x9E3779B97F4A7C15ull ^ seed),
      minutes_(minutes),
      startSeconds_(steadySeconds()) {
    // Reserved up front, so the list does not reallocate and show up as growth in the heap it
    // measures.
    samples_.reserve(kMaxSamples);
    clock_.moment.year = 2024;
    clock_.moment.month = 1 + static_cast<int>(below(12));
    // Stops at 28, so the day exists in whichever month was drawn.
    clock_.moment.day = 1 + static_cast<int>(below(28));
    clock_.moment.weekday = static_cast<int>(below(7));
    clock_.moment.hour = static_cast<int>(below(24));
    clock_.moment.minute = static_cast<int>(below(60));
    // The clock is a member of this object, so the destructor has to withdraw it.
    Clock::setCurrent(&clock_);
    Log::info("random play: seed ", seed, ", the clock says ", clock_.moment.year, "-", clock_.moment.month,
              "-", clock_.moment.day, " ", clock_.moment.hour, ":", clock_.moment.minute, " (weekday ",
              clock_.moment.weekday, ")");
}

RandomPlay::~RandomPlay() {
    Clock::setCurrent(nullptr);
}

std::uint32_t RandomPlay::next() {
    // splitmix64: the same numbers on every platform and standard library.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Keeps the upper 32 bits of the mixed 64-bit value.
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// Gives 0 to bound - 1. A bound of 0 gives 0 without a draw, so an empty screen size does not
// divide by zero.
std::uint32_t RandomPlay::below(std::uint32_t bound) {
    return bound == 0 ? 0 : next() % bound;
}

double RandomPlay::realSeconds() const {
    return steadySeconds() - startSeconds_;
}

void RandomPlay::beforeFrame() {
    // Releases come first and also run during a pause, so a press still ends on time while the
    // player is idle.
    releaseDue(false);
    // Outside a pause, about one frame in six brings an action. During a pause the test stops at
    // the frame count and draws nothing.
    if (stats_.frames >= idleUntil_ && below(6) == 0) act();
}

// One roll of 0 to 99 picks the action, each limit closing a band: below 45 is a tap (45 %), 45 to
// 54 a hold (10 %). A quit needs a roll of 91 and then one chance in eight, about one action in
// 800; the other 91s fall through to the pause with 92 to 99.
void RandomPlay::act() {
    const std::uint32_t roll = below(100);
    if (roll < 45) {
        tapSomething(false);
    } else if (roll < 55) {
        tapSomething(true);
    } else if (roll < 65) {
        pressKey();
    } else if (roll < 69) {
        input_.queueKey("Escape", true);
        // Due at the next frame count, so the key is down for a single frame.
        held_.push_back({{}, "Escape", stats_.frames + 1});
        ++stats_.keys;
    } else if (roll < 74) {
        // Maps 0 to 200 onto -1 to 1 in steps of 0.01: 0 gives -1, 100 gives 0, 200 gives 1.
        // Nothing is added to the held list, so the tilt stays until another is drawn.
        input_.setTiltAxis(static_cast<float>(below(201)) / 100.0f - 1.0f);
    } else if (roll < 79) {
        touchScreen();
    } else if (roll < 86) {
        sendHostMessage();
    } else if (roll < 88) {
        input_.queueText(kTyped[below(kTyped.size())]);
    } else if (roll < 91) {
        changeScene();
    } else if (roll == 91 && below(8) == 0) {
        quitGame();
    } else {
        // The player looks away: nothing for up to ten seconds of frames.
        idleUntil_ = stats_.frames + 30 + below(600);
        ++stats_.idlePauses;
    }
}

std::vector<GameObject*> RandomPlay::pressable() const {
    std::vector<GameObject*> out;
    for (Component* c : engine_.components()) {
        if (!c->enabled() || !c->gameObject().activeInHierarchy()) continue;
        if (!dynamic_cast<PointerHandler*>(c)) continue;
        // Compares with the last entry alone, so an object whose handlers follow one another in
        // the component list is offered once.
        if (out.empty() || out.back() != &c->gameObject()) out.push_back(&c->gameObject());
    }
    return out;
}

void RandomPlay::tapSomething(bool hold) {
    const std::vector<GameObject*> targets = pressable();
    if (targets.empty()) return;
    GameObject& target = *targets[below(static_cast<std::uint32_t>(targets.size()))];
    // An empty answer means the press was accepted. A refused one is only counted, and must not
    // enter the held list because there is nothing to release.
    const std::string refused = hold ? events_.hold(target) : events_.tap(target);
    if (!refused.empty()) {
        ++stats_.tapsRefused;
        return;
    }
    if (hold) {
        // Held for 1 to 240 frames through a handle rather than a pointer, because the object may
        // be gone by the time of release.
        held_.push_back({Handle<GameObject>(&target), {}, stats_.frames + 1 + below(240)});
        ++stats_.holds;
    } else {
        ++stats_.taps;
    }
}

void RandomPlay::pressKey() {
    const char* key = kKeys[below(kKeys.size())];
    input_.queueKey(key, true);
    held_.push_back({{}, key, stats_.frames + 1 + below(180)});
    ++stats_.keys;
}

void RandomPlay::touchScreen() {
    // One finger at a time: a negative id means none is down, and the release sets it back to -1.
    if (touchFinger_ >= 0) return;
    const glm::vec2 at(static_cast<float>(below(static_cast<std::uint32_t>(engine_.screen().width()))),
                       static_cast<float>(below(static_cast<std::uint32_t>(engine_.screen().height()))));
    touchFinger_ = 40;
    input_.queueTouch(touchFinger_, at, TouchPhase::Began);
    // "#touch" is a marker in the key field, telling the release to lift the finger instead of a
    // key.
    held_.push_back({{}, "#touch", stats_.frames + 1 + below(30)});
    ++stats_.screenTouches;
}

void RandomPlay::sendHostMessage() {
    // The host answers calls the game made, so only to a game that has its message object.
    if (!host_ || !engine_.find(hostcontract::messageObject)) return;
    // Three messages in four are rewards; the rest carry a channel name.
    const bool reward = below(4) != 0;
    host_->queueMessage(
        std::string(hostcontract::messageObject),
        std::string(reward ? hostcontract::rewardEarned : hostcontract::setVersion),
        reward ? kRewardTexts[below(kRewardTexts.size())] : kChannels[below(kChannels.size())]);
    ++stats_.hostMessages;
}

void RandomPlay::changeScene() {
    const auto& scenes = engine_.scenes().buildList();
    if (scenes.empty()) return;
    engine_.scenes().loadScene(static_cast<int>(below(static_cast<std::uint32_t>(scenes.size()))));
    ++stats_.sceneChanges;
}

void RandomPlay::quitGame() {
    // The player closes the game from the task switcher; afterFrame starts it again.
    engine_.requestQuit();
}

// Ends each held press whose frame has come, or all of them at once for a restart or the end of
// the run. A target that no longer exists is dropped from the list without a release call.
void RandomPlay::releaseDue(bool all) {
    for (auto it = held_.begin(); it != held_.end();) {
        if (!all && it->releaseAt > stats_.frames) {
            ++it;
            continue;
        }
        if (it->key == "#touch") {
            input_.queueTouch(touchFinger_, glm::vec2(0.0f), TouchPhase::Ended);
            touchFinger_ = -1;
        } else if (!it->key.empty()) {
            input_.queueKey(it->key, false);
        } else if (GameObject* target = it->target.get()) {
            events_.release(*target);
        }
        it = held_.erase(it);
    }
}

void RandomPlay::restart() {
    // The player starts the game again: what the store held must come back from the file.
    releaseDue(true);
    // Without this the request would still stand after the next frame and restart the game again.
    engine_.clearQuitRequest();
    ++stats_.restarts;
    store_.flush();
    // Taken after the flush and before the store is opened again, so it describes what the file
    // should give back. Only a plain Opened result is compared.
    const std::uint64_t before = digest(store_);
    const StoreOpenResult reopened = store_.open(dataDir_);
    if (reopened.status == StoreOpenStatus::Opened && digest(store_) != before) {
        Log::error("random play: the store did not give back what it held before the restart");
    }
    engine_.scenes().loadScene(0);
}

void RandomPlay::afterFrame() {
    ++stats_.frames;
    if (engine_.quitRequested()) restart();
    if (stats_.frames % kCheckpointFrames != 0) return;
    // The host's call log and the headless sound recorder are there for scenarios to read; a random
    // run reads neither, and emptying them keeps the memory figure the game's own.
    if (host_) host_->callLog().clear();
    if (AudioSystem* audio = AudioSystem::current()) {
        if (auto* recorder = dynamic_cast<RecordingAudioDevice*>(&audio->device())) recorder->clear();
    }
    const double heap = heapMb();
    const double resident = residentMb();
    const std::string& scene = engine_.scenes().activeSceneName();
    auto known = std::find(sceneNames_.begin(), sceneNames_.end(), scene);
    // The iterator from insert is needed, since growing the vector can move its elements; the
    // index is worked out from it below.
    if (known == sceneNames_.end()) known = sceneNames_.insert(sceneNames_.end(), scene);
    // Every checkpoint overwrites the newest sample, but only each sampleEvery_-th opens a new
    // one. With sampleEvery_ at 4, four checkpoints share a slot, which ends up with the figures
    // of the fourth. The last sample is therefore always the latest checkpoint.
    if (checkpoints_++ % sampleEvery_ == 0) sample();
    samples_.back() = {stats_.frames, heap, resident, static_cast<std::size_t>(known - sceneNames_.begin())};
    std::ostringstream digestText;
    digestText << std::hex << std::setw(16) << std::setfill('0') << digest(store_);
    Log::info("random play: frame ", stats_.frames, " store ", digestText.str(), " heap ", std::fixed,
              std::setprecision(2), heap, " MB resident ", std::setprecision(1), resident, " MB at ",
              static_cast<long>(realSeconds()), " s, ", stats_.sceneChanges, " scene changes, scene ",
              engine_.scenes().activeSceneName());
}

// Keeps the list bounded however long the run is. When full, it keeps the later sample of each
// pair (1, 3, 5 and so on) and doubles the spacing, so old and new samples stay evenly spread over
// the run.
void RandomPlay::sample() {
    if (samples_.size() == kMaxSamples) {
        for (std::size_t i = 0; i < kMaxSamples / 2; ++i) samples_[i] = samples_[2 * i + 1];
        samples_.resize(kMaxSamples / 2);
        sampleEvery_ *= 2;
    }
    samples_.push_back({});
}

// Ends only on a checkpoint, so the last sample describes the last frame. The test for more than 0
// frames is needed because 0 also divides evenly. Without a time limit it is never finished.
bool RandomPlay::finished() const {
    return minutes_ && stats_.frames % kCheckpointFrames == 0 && stats_.frames > 0 &&
           realSeconds() >= *minutes_ * 60.0;
}

// Compares each scene with itself, early (15 to 25 % of the frames) and late (the last 10 %),
// because scenes differ in what they need. In a run of 100000 frames that is 15000 to 25000
// against 90000 to 100000. Returns false only when the weighted growth passes the limit; too few
// samples count as a pass.
bool RandomPlay::finish() {
    releaseDue(true);
    Log::info("random play: ", stats_.frames, " frames in ", static_cast<long>(realSeconds()),
              " s: ", stats_.taps, " taps (", stats_.tapsRefused, " refused), ", stats_.holds, " holds, ",
              stats_.keys, " keys, ", stats_.screenTouches, " screen touches, ", stats_.hostMessages,
              " host messages, ", stats_.sceneChanges, " scene changes, ", stats_.restarts, " restarts, ",
              stats_.idlePauses, " pauses");
    if (samples_.size() < 20) return true;
    const double end = static_cast<double>(samples_.back().frames);
    const auto median = [this](double from, double to, std::size_t scene, double Sample::*field, int& count) {
        std::vector<double> values;
        for (const Sample& s : samples_) {
            const auto f = static_cast<double>(s.frames);
            if (f >= from && f <= to && s.scene == scene) values.push_back(s.*field);
        }
        count = static_cast<int>(values.size());
        if (values.empty()) return 0.0;
        // Only the middle element has to be in place, so a full sort is not needed. With an even
        // count this is the upper of the two middle values.
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                         values.end());
        return values[values.size() / 2];
    };
    double weighed = 0.0, weights = 0.0, heapBefore = 0.0, heapAfter = 0.0, residentBefore = 0.0,
           residentAfter = 0.0;
    for (std::size_t scene = 0; scene < sceneNames_.size(); ++scene) {
        int before = 0, after = 0;
        const double a = median(0.15 * end, 0.25 * end, scene, &Sample::heapMb, before);
        const double b = median(0.9 * end, end, scene, &Sample::heapMb, after);
        // A scene needs three samples in both windows to count; the positive start also keeps the
        // division below valid.
        if (before < 3 || after < 3 || a <= 0.0) continue;
        const double weight = std::min(before, after);
        // Averages relative growth, weighted by the smaller sample count. A scene going from 100
        // to 110 MB with weight 4 and one steady at 50 MB with weight 6 give 0.4 / 10, or 4 %. The
        // logged averages, 70 and 74 MB, would suggest 5.7 %.
        weighed += (b - a) / a * weight;
        weights += weight;
        heapBefore += a * weight;
        heapAfter += b * weight;
        residentBefore += median(0.15 * end, 0.25 * end, scene, &Sample::residentMb, before) * weight;
        residentAfter += median(0.9 * end, end, scene, &Sample::residentMb, after) * weight;
    }
    if (weights <= 0.0) return true;
    const double growth = weighed / weights * 100.0;
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << heapBefore / weights << " MB at frame "
         << static_cast<long>(0.2 * end) << ", " << heapAfter / weights << " MB at the end (" << std::showpos
         << growth << std::noshowpos << " %; each scene's median over a tenth of the run); resident "
         << std::setprecision(1) << residentBefore / weights << " MB, then " << residentAfter / weights << " MB";
    Log::info("figure soak_heap_growth_pct ", std::fixed, std::setprecision(2), growth, " % over ",
              stats_.sceneChanges, " scene changes");
    if (growth > kHeapGrowthLimit) {
        Log::error("random play: the in-use heap grew: ", text.str());
        return false;
    }
    Log::info("random play: in-use heap ", text.str());
    return true;
}

// FNV-1a over the entries in the order the store lists them, so the same values in another order
// give another digest.
std::uint64_t RandomPlay::digest(const PreferenceStore& store) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    };
    for (const PrefEntry& entry : store.entries()) {
        // The extra byte is the terminating zero, which keeps the end of the key apart from what
        // follows.
        mix(entry.key.data(), entry.key.size() + 1);
        const auto type = static_cast<unsigned char>(entry.type());
        // Keeps an int and a float with the same four bytes from looking alike.
        mix(&type, 1);
        if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
            mix(i, sizeof *i);
        } else if (const auto* f = std::get_if<float>(&entry.value)) {
            // Hashes the exact bits, so even 0.0 and -0.0 count as different.
            const auto bits = std::bit_cast<std::uint32_t>(*f);
            mix(&bits, sizeof bits);
        } else {
            const std::string& s = std::get<std::string>(entry.value);
            mix(s.data(), s.size() + 1);
        }
    }
    return hash;
}

}  // namespace moto
