// One process owns a folder's store at a time: a second store reads it and never writes it.
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace moto {
namespace {

using test::TempDir;

TEST(StoreOwner, ASecondStoreOnTheFolderReadsTheOwnersValuesAndNeverWritesThem) {
    TempDir dir;
    {
        PreferenceStore owner;
        ASSERT_EQ(owner.open(dir.path()).status, StoreOpenStatus::Opened);
        owner.setInt("TotalCash", 500);
        ASSERT_TRUE(owner.commitFrame());
        {
            LogCapture log;
            PreferenceStore second;
            const StoreOpenResult result = second.open(dir.path(), 0);
            ASSERT_EQ(result.status, StoreOpenStatus::Locked) << result.message;
            EXPECT_EQ(result.owner, std::to_string(::getpid()));
            EXPECT_NE(result.message.find("pid " + std::to_string(::getpid())), std::string::npos)
                << result.message;
            EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
            EXPECT_EQ(log.count(LogLevel::Warn) + log.count(LogLevel::Info), 0) << log.all();
            EXPECT_FALSE(second.isOpen());
            EXPECT_EQ(second.getInt("TotalCash"), 500);
            // A coin video in the second copy, a finish in the owner: the owner's is the one kept.
            second.setInt("TotalCash", 1000);
            EXPECT_TRUE(second.commitFrame());
            EXPECT_TRUE(second.flush());
            owner.setInt("TotalCash", 1000);
            owner.setString("Bike1", "Purchased");
            ASSERT_TRUE(owner.commitFrame());
            second.setString("Bike1", "");
        }
        // The second copy is gone; its changes were never written.
        owner.setInt("LevelPlayed", 2);
    }
    PreferenceStore next;
    ASSERT_EQ(next.open(dir.path()).status, StoreOpenStatus::Opened);
    EXPECT_EQ(next.getInt("TotalCash"), 1000);
    EXPECT_EQ(next.getString("Bike1"), "Purchased");
    EXPECT_EQ(next.getInt("LevelPlayed"), 2);
}

TEST(StoreOwner, AnotherProcessOwnsTheStoreUntilItExitsOrIsKilled) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        PreferenceStore store;
        char ok = store.open(dir.path()).status == StoreOpenStatus::Opened ? 'y' : 'n';
        store.setInt("TotalCash", 1500);
        if (!store.commitFrame()) ok = 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char ok = 'n';
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, 'y');
    {
        PreferenceStore second;
        const StoreOpenResult result = second.open(dir.path(), 100);
        EXPECT_EQ(result.status, StoreOpenStatus::Locked) << result.message;
        EXPECT_EQ(result.owner, std::to_string(child));
        EXPECT_EQ(second.getInt("TotalCash"), 1500);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The kernel let go of the killed owner's lock: the next process owns the store.
    PreferenceStore next;
    const StoreOpenResult result = next.open(dir.path(), 0);
    ASSERT_EQ(result.status, StoreOpenStatus::Opened) << result.message;
    EXPECT_EQ(next.getInt("TotalCash"), 1500);
    next.setInt("TotalCash", 2000);
    EXPECT_TRUE(next.flush());
}

}  // namespace
}  // namespace moto
