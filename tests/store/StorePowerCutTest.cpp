// Cuts the power at random moments of a write-heavy ride and checks what the disk keeps of the store.
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "store/PowerCutVfs.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace moto {
namespace {

using test::PowerCutVfs;
using State = std::map<std::string, PrefValue>;

// MOTO_POWER_CUTS sets the count; scripts/power-cuts runs the full one.
int cutCount() {
    const char* env = std::getenv("MOTO_POWER_CUTS");
    const int count = env ? std::atoi(env) : 0;
    return count > 0 ? count : 60;
}

State stateOf(const PreferenceStore& store) {
    State state;
    for (const PrefEntry& entry : store.entries()) state.emplace(entry.key, entry.value);
    return state;
}

std::string describe(const State& state) {
    std::ostringstream out;
    for (const auto& [key, value] : state) {
        out << key << "=";
        std::visit([&out](const auto& v) { out << v; }, value);
        out << " ";
    }
    std::string text = out.str();
    return text.size() > 400 ? text.substr(0, 400) + "..." : text;
}

// A ride as the game writes it: a few keys every frame, committed at the end of the frame, and a
// flush at each finish. A long text now and then makes a commit span many pages.
class Ride {
public:
    explicit Ride(std::uint32_t seed) : random_(seed) {}

    /// Plays until the power goes or the ride ends. `candidates` gets every state the disk may hold:
    /// those committed or being committed since the last flush that succeeded.
    void play(PreferenceStore& store, PowerCutVfs& vfs, std::vector<State>& candidates) {
        const bool onDisk = store.isOpen();
        candidates.assign(1, stateOf(store));
        for (int frame = 0; frame < kFrames && !vfs.powerIsOff(); ++frame) {
            const int changes = static_cast<int>(random_() % 5);
            for (int c = 0; c < changes; ++c) change(store);
            candidates.push_back(stateOf(store));
            const bool finish = random_() % 25 == 0;
            const bool ok = finish ? store.flush() : store.commitFrame();
            if (finish && ok && onDisk && !vfs.powerIsOff()) candidates.assign(1, candidates.back());
        }
    }

private:
    static constexpr int kFrames = 150;

    void change(PreferenceStore& store) {
        switch (random_() % 6) {
            case 0:
                store.setInt("TotalCash", static_cast<std::int32_t>(random_() % 100000));
                break;
            case 1:
                store.setInt("Level" + std::to_string(random_() % 6 + 1),
                             static_cast<std::int32_t>(random_() % 2));
                break;
            case 2:
                store.setFloat("BestTime" + std::to_string(random_() % 6 + 1),
                               static_cast<float>(random_() % 10000) / 10.0f);
                break;
            case 3:
                store.setInt("Checkpoint", static_cast<std::int32_t>(random_() % 12));
                break;
            case 4:
                store.setString("PlayerName", "rider" + std::to_string(random_() % 1000));
                break;
            default:
                store.setString(
                    "Replay" + std::to_string(random_() % 3),
                    std::string(1000 + random_() % 9000, static_cast<char>('a' + random_() % 26)));
                break;
        }
    }

    std::mt19937 random_;
};

// PRAGMA integrity_check through a connection of its own.
std::string integrity(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        verdict = "cannot check";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

// How many operations a whole ride takes, opening and closing included, so cuts land anywhere in it.
std::uint64_t operationsOfARide(PowerCutVfs& vfs, std::uint32_t seed) {
    test::TempDir dir;
    const std::uint64_t before = vfs.operations();
    {
        PreferenceStore store;
        store.open(dir.path());
        std::vector<State> candidates;
        Ride(seed).play(store, vfs, candidates);
    }
    const std::uint64_t used = vfs.operations() - before;
    vfs.restoreAfterCut(PowerCutVfs::CutMode::SyncedOnly, 0);
    return used;
}

TEST(PreferenceStore, APowerCutAtAnyMomentKeepsEveryFlushAndWholeCommitsOnly) {
    Log::setLevel(LogLevel::Error);
    PowerCutVfs vfs;
    const int cuts = cutCount();
    for (int run = 0; run < cuts; ++run) {
        const auto seed = static_cast<std::uint32_t>(run);
        SCOPED_TRACE("power cut " + std::to_string(run) + " of " + std::to_string(cuts));
        std::mt19937 random(seed * 7919u + 1u);
        const std::uint64_t total = operationsOfARide(vfs, seed);
        const std::uint64_t cutAt = random() % (total + 1);
        const auto mode =
            run % 2 == 0 ? PowerCutVfs::CutMode::SyncedOnly : PowerCutVfs::CutMode::TornUnsynced;

        test::TempDir dir;
        std::vector<State> candidates;
        vfs.cutAfter(cutAt);
        {
            // After the cut every write fails, so the store logs its errors; they are expected here.
            LogCapture quiet;
            PreferenceStore store;
            store.open(dir.path());
            Ride(seed).play(store, vfs, candidates);
        }
        vfs.restoreAfterCut(mode, seed);

        PreferenceStore store;
        const StoreOpenResult result = store.open(dir.path());
        ASSERT_EQ(result.status, StoreOpenStatus::Opened)
            << "cut after " << cutAt << " of " << total << " operations: " << result.message;
        EXPECT_EQ(integrity(store.path()), "ok") << "cut after " << cutAt << " of " << total;
        const State survived = stateOf(store);
        bool whole = false;
        for (const State& candidate : candidates) whole = whole || candidate == survived;
        EXPECT_TRUE(whole) << "cut after " << cutAt << " of " << total
                           << " operations: the store holds neither the last flush nor a commit after it\n"
                           << "survived:   " << describe(survived)
                           << "\nlast flush: " << describe(candidates[0]);
        if (::testing::Test::HasFailure()) break;
    }
    std::printf("power cuts survived: %d\n", ::testing::Test::HasFailure() ? 0 : cuts);
}

}  // namespace
}  // namespace moto
