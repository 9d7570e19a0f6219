// Kills a process in the middle of writing frames and checks that the store it leaves is whole.
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

namespace moto {
namespace {

namespace fs = std::filesystem;

constexpr int kIntKeys = 20;

std::string intKey(int k) {
    return "int" + std::to_string(k);
}
std::int32_t intValue(std::int32_t frame, int k) {
    return frame * 31 + k;
}
float floatValue(std::int32_t frame) {
    return static_cast<float>(frame) * 0.5f + 0.25f;
}
// Several pages long, so that a commit writes many pages and a torn one would show.
std::string stringValue(std::int32_t frame) {
    return "frame " + std::to_string(frame) +
           std::string(static_cast<std::size_t>(4000 + frame % 7 * 1500), '+');
}

void writeFrame(PreferenceStore& store, std::int32_t frame) {
    store.setInt("frame", frame);
    for (int k = 0; k < kIntKeys; ++k) store.setInt(intKey(k), intValue(frame, k));
    store.setFloat("float", floatValue(frame));
    store.setString("string", stringValue(frame));
}

// Empty when the store holds exactly what `frame` wrote, else the first key that does not.
std::string mismatchWithFrame(const PreferenceStore& store, std::int32_t frame) {
    if (store.entries().size() != std::size_t{kIntKeys} + 3) return "wrong number of keys";
    for (int k = 0; k < kIntKeys; ++k) {
        if (store.getInt(intKey(k), -1) != intValue(frame, k)) return intKey(k);
    }
    if (store.getFloat("float", -1.0f) != floatValue(frame)) return "float";
    if (store.getString("string") != stringValue(frame)) return "string";
    return {};
}

// Writes frames until it is killed; after each commit it reports the frame through the pipe.
[[noreturn]] void runWriter(const fs::path& dir, int reportFd) {
    Log::setLevel(LogLevel::Warn);
    PreferenceStore store;
    if (store.open(dir).status != StoreOpenStatus::Opened) ::_exit(2);
    for (std::int32_t frame = 0; frame < 1'000'000; ++frame) {
        writeFrame(store, frame);
        if (!store.commitFrame()) ::_exit(3);
        if (::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(4);
    }
    ::_exit(0);
}

TEST(PreferenceStore, AProcessKilledAtAnyMomentLeavesTheLastCommittedFrame) {
    constexpr int kRuns = 40;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 15000);

    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        test::TempDir dir;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runWriter(dir.path(), fds[1]);
        }
        ::close(fds[1]);

        std::int32_t lastReported = -1;
        // Half the runs start the clock when the first frame is in, so most kills land mid-frame;
        // the others can also land while the store is being created.
        if (run % 2 == 1) {
            ASSERT_EQ(::read(fds[0], &lastReported, sizeof lastReported),
                      static_cast<ssize_t>(sizeof lastReported));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

        std::int32_t frame = 0;
        while (::read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) {
            lastReported = frame;
        }
        ::close(fds[0]);

        PreferenceStore store;
        const StoreOpenResult result = store.open(dir.path());
        ASSERT_EQ(result.status, StoreOpenStatus::Opened) << result.message;
        if (!store.hasKey("frame")) {
            EXPECT_EQ(lastReported, -1) << "reported frames were lost";
            EXPECT_TRUE(store.entries().empty());
            continue;
        }
        const std::int32_t stored = store.getInt("frame", -1);
        EXPECT_GE(stored, lastReported) << "a reported frame was lost";
        EXPECT_LE(stored, lastReported + 1) << "only the frame in progress may be ahead of the reports";
        EXPECT_EQ(mismatchWithFrame(store, stored), "") << "frame " << stored << " is only partly stored";
    }
}

}  // namespace
}  // namespace moto
