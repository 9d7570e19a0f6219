// A nearly full disk: the log stays small, a commit that finds no room makes room and goes on,
// and a store that could not even be made at the start is made and written once there is room.
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "store/PowerCutVfs.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace moto {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::uintmax_t walSize(const TempDir& dir) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(dir / "prefs.sqlite-wal", ec);
    return ec ? 0 : size;
}

// A frame of riding: the coins and a line of text change; each commit adds a page or two to the log.
void rideFrame(PreferenceStore& store, int frame) {
    store.setInt("TotalCash", frame);
    store.setString("RideInProgress" + std::to_string(frame % 3),
                    std::string(200, static_cast<char>('a' + frame % 26)));
}

TEST(StoreFullDisk, TheLogNeverGrowsPastAFewHundredKilobytes) {
    TempDir dir;
    PreferenceStore store;
    ASSERT_EQ(store.open(dir.path()).status, StoreOpenStatus::Opened);
    std::uintmax_t largest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        rideFrame(store, frame);
        ASSERT_TRUE(store.commitFrame());
        largest = std::max(largest, walSize(dir));
    }
    EXPECT_LE(largest, 300u * 1024u);
}

TEST(StoreFullDisk, ACommitThatFindsNoRoomMakesRoomAndEveryFrameIsKept) {
    TempDir dir;
    test::PowerCutVfs vfs;
    {
        PreferenceStore store;
        ASSERT_EQ(store.open(dir.path()).status, StoreOpenStatus::Opened);
        // Every key is in the file already: from here on the rows change, the file need not grow.
        for (int frame = -3; frame <= 0; ++frame) rideFrame(store, frame);
        ASSERT_TRUE(store.flush());
        // Less room than the log takes before its own checkpoint.
        vfs.setFreeSpace(24 * 1024);
        LogCapture log;
        for (int frame = 1; frame <= 400; ++frame) {
            rideFrame(store, frame);
            ASSERT_TRUE(store.commitFrame()) << "frame " << frame << ":\n" << log.all();
        }
        EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
    }
    PreferenceStore reopened;
    ASSERT_EQ(reopened.open(dir.path()).status, StoreOpenStatus::Opened);
    EXPECT_EQ(reopened.getInt("TotalCash"), 400);
}

TEST(StoreFullDisk, AStoreThatCannotBeMadeAtTheStartIsMadeAndWrittenOnceThereIsRoom) {
    TempDir dir;
    test::PowerCutVfs vfs;
    {
        vfs.setDiskFull(true);
        LogCapture log;
        PreferenceStore store;
        const StoreOpenResult result = store.open(dir.path());
        ASSERT_EQ(result.status, StoreOpenStatus::Failed) << result.message;
        EXPECT_TRUE(result.retryLater) << result.message;
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
        store.setInt("TotalCash", 500);
        store.setString("Bike1", "Purchased");
        for (int frame = 0; frame < PreferenceStore::kReopenFrames; ++frame)
            EXPECT_FALSE(store.commitFrame());
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_EQ(log.count(LogLevel::Error), 1) << "one line, not one per try:\n" << log.all();

        vfs.setDiskFull(false);
        bool written = false;
        for (int frame = 0; frame < PreferenceStore::kReopenFrames && !written; ++frame) {
            store.setInt("LevelPlayed", frame);
            written = store.commitFrame();
        }
        EXPECT_TRUE(written);
        EXPECT_TRUE(store.isOpen());
        EXPECT_TRUE(log.contains("room again")) << log.all();
    }
    PreferenceStore next;
    ASSERT_EQ(next.open(dir.path()).status, StoreOpenStatus::Opened);
    EXPECT_EQ(next.getInt("TotalCash"), 500);
    EXPECT_EQ(next.getString("Bike1"), "Purchased");
}

}  // namespace
}  // namespace moto
