// Tests of opening files that are damaged, foreign, locked or unusable, and of writes that fail.
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace moto {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// A plain SQLite connection, standing in for another process or another program.
class RawConnection {
public:
    // Opening takes no lock and checks nothing: a failure stays in the connection and shows up in
    // the next `exec`. The create flag means a missing file is made, so open the path only after
    // the store has written it.
    explicit RawConnection(const fs::path& path) {
        rc_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    // Closing rolls back a transaction that is still open, so a test that stops early at a failed
    // ASSERT leaves no lock behind.
    ~RawConnection() { sqlite3_close(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // One call may hold several statements separated by semicolons; they run in order and stop at
    // the first that fails.
    bool exec(const char* sql) {
        rc_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        return rc_ == SQLITE_OK;
    }
    // SQLite keeps only the message of the latest call on the connection, so read this straight
    // after the call that failed.
    std::string error() const { return sqlite3_errmsg(db_); }
    /// The first column of the first row, or -1.
    int queryInt(const char* sql) {
        // -1 also stands for SQL that fails to prepare, so a query whose real answer could be -1
        // can't be told from a failure.
        sqlite3_stmt* stmt = nullptr;
        int value = -1;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            value = sqlite3_column_int(stmt, 0);
        }
        // Runs on both paths, as finalizing a null statement does nothing. A statement left open
        // would keep `sqlite3_close` from closing the connection.
        sqlite3_finalize(stmt);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
};

// The seed is fixed, so each run sees the same bytes. Each call also starts the sequence over: a
// shorter result equals the beginning of a longer one.
std::string randomBytes(std::size_t size) {
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Bare names from the top level only, in whatever order the system lists them. The
// before-and-after comparison further down has a single entry per case, so order plays no part
// there.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    return names;
}

bool hasBrokenFile(const fs::path& dir) {
    for (const fs::path& name : filesIn(dir)) {
        if (name.string().find(".broken-") != std::string::npos) return true;
    }
    return false;
}

TEST(PreferenceStore, ADamagedFileTakesItsWalAndShmAlong) {
    TempDir dir;
    const fs::path path = dir / PreferenceStore::kFileName;
    writeBytes(path, randomBytes(8192));
    const std::string wal = randomBytes(5000);
    writeBytes(dir / "prefs.sqlite-wal", wal);
    writeBytes(dir / "prefs.sqlite-shm", randomBytes(32768));

    PreferenceStore store;
    const StoreOpenResult result = store.open(dir.path());
    ASSERT_EQ(result.status, StoreOpenStatus::Recovered) << result.message;
    // `+=` appends to the file name, where `/` would make a child path. SQLite finds a WAL by the
    // database's full name plus "-wal", so the companions must carry the moved file's new name.
    fs::path movedWal = result.movedTo;
    movedWal += "-wal";
    fs::path movedShm = result.movedTo;
    movedShm += "-shm";
    // Compared inside EXPECT_TRUE so that a failure doesn't print thousands of random bytes.
    EXPECT_TRUE(readBytes(movedWal) == wal);
    EXPECT_TRUE(fs::exists(movedShm));
    // The new store may have a WAL of its own, so the content is checked and not the absence. A
    // missing file reads as empty and passes too.
    EXPECT_FALSE(readBytes(dir / "prefs.sqlite-wal") == wal)
        << "the old WAL must not stay with the new store";
}

TEST(PreferenceStore, RecoveringTwiceInOneSecondKeepsBothDamagedFiles) {
    TempDir dir;
    const fs::path path = dir / PreferenceStore::kFileName;
    std::vector<fs::path> moved;
    for (const char* text : {"first damaged file", "second damaged file"}) {
        // Plain text lacks the SQLite header, so the file counts as damaged. The second pass
        // replaces the healthy store that the first pass left at this path.
        writeBytes(path, text);
        PreferenceStore store;
        const StoreOpenResult result = store.open(dir.path());
        ASSERT_EQ(result.status, StoreOpenStatus::Recovered) << result.message;
        moved.push_back(result.movedTo);
    }
    // Both passes normally fall in the same second, so a name built from the time alone would
    // clash and the second move could overwrite the first file.
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_EQ(readBytes(moved[0]), "first damaged file");
    EXPECT_EQ(readBytes(moved[1]), "second damaged file");
}

TEST(PreferenceStore, AFileLockedByAnotherConnectionIsReportedAndLeftAlone) {
    TempDir dir;
    const fs::path path = dir / PreferenceStore::kFileName;
    {
        PreferenceStore store;
        ASSERT_EQ(store.open(dir.path()).status, StoreOpenStatus::Opened);
        // There is no commit here: closing the store at the end of the block has to save the
        // value, which the last line of the test reads back.
        store.setString("rider", "Ana");
    }
    const std::string before = readBytes(path);
    {
        RawConnection other(path);
        // EXCLUSIVE takes the lock at once; a plain BEGIN would put it off until a statement needs
        // it.
        ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE")) << other.error();

        LogCapture log;
        PreferenceStore store;
        // The lock is held by this same thread, so no wait could outlast it; a short one keeps the
        // test quick.
        const StoreOpenResult result = store.open(dir.path(), 50);
        EXPECT_EQ(result.status, StoreOpenStatus::Locked) << result.message;
        // The first letter is left out so that both "Another" and "another" match.
        EXPECT_NE(result.message.find("nother process is using"), std::string::npos) << result.message;
        // A locked file is not a damaged one: moving it aside would pull it away from the
        // connection using it.
        EXPECT_TRUE(result.movedTo.empty());
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
        EXPECT_FALSE(store.isOpen());
        EXPECT_FALSE(hasBrokenFile(dir.path()));

        // It goes on in memory, and the file is not touched.
        store.setString("rider", "Ben");
        // True here means only that memory took the change; with the store not open, nothing
        // reaches the disk.
        EXPECT_TRUE(store.commitFrame());
        EXPECT_EQ(store.getString("rider"), "Ben");
        // The lock goes while the store is still alive, so the byte comparison below also catches
        // a store that writes "Ben" as it closes.
        ASSERT_TRUE(other.exec("ROLLBACK")) << other.error();
    }
    EXPECT_TRUE(readBytes(path) == before);
    PreferenceStore store;
    ASSERT_EQ(store.open(dir.path()).status, StoreOpenStatus::Opened);
    EXPECT_EQ(store.getString("rider"), "Ana");
}

TEST(PreferenceStore, OpenWaitsForALockThatIsReleasedWithinTheWait) {
    TempDir dir;
    {
        PreferenceStore store;
        ASSERT_EQ(store.open(dir.path()).status, StoreOpenStatus::Opened);
        store.setInt("laps", 7);
    }
    RawConnection other(dir / PreferenceStore::kFileName);
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE")) << other.error();
    // `open` blocks this thread while it waits, so the release has to come from another one.
    // Nothing else touches the connection until the join.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.exec("ROLLBACK");
    });
    PreferenceStore store;
    const StoreOpenResult result = store.open(dir.path(), 20000);
    // Join before any ASSERT: a failed one returns from the test, and destroying a thread that is
    // still joinable ends the whole process.
    release.join();
    ASSERT_EQ(result.status, StoreOpenStatus::Opened) << result.message;
    EXPECT_EQ(store.getInt("laps"), 7);
}

TEST(PreferenceStore, AFrameThatCannotBeWrittenStaysPendingAndIsRetried) {
    TempDir dir;
    PreferenceStore store;
    ASSERT_EQ(store.open(dir.path()).status, StoreOpenStatus::Opened);
    store.setInt("laps", 1);
    ASSERT_TRUE(store.commitFrame());
    // The counters run on from the first commit, so the checks below compare against this copy and
    // not against fixed numbers.
    const StoreStats before = store.stats();
    {
        RawConnection other(dir / PreferenceStore::kFileName);
        ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE")) << other.error();
        LogCapture log;
        store.setInt("laps", 2);
        EXPECT_FALSE(store.commitFrame());
        store.setInt("best", 9);
        EXPECT_FALSE(store.commitFrame());
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_EQ(store.stats().commits, before.commits);
        EXPECT_EQ(log.count(LogLevel::Error), 1) << "one line, not one per frame:\n" << log.all();
        EXPECT_EQ(store.getInt("laps"), 2) << "reads come from memory";
        ASSERT_TRUE(other.exec("ROLLBACK")) << other.error();
    }
    EXPECT_TRUE(store.commitFrame());
    EXPECT_FALSE(store.hasPendingChanges());
    // The two failed frames go out together as one commit with two rows: "laps" at 2 and "best" at
    // 9.
    EXPECT_EQ(store.stats().commits, before.commits + 1);
    EXPECT_EQ(store.stats().rowsWritten, before.rowsWritten + 2);

    // The first store still owns the folder: a second one reads what reached the file.
    PreferenceStore reader;
    ASSERT_EQ(reader.open(dir.path(), 0).status, StoreOpenStatus::Locked);
    EXPECT_EQ(reader.getInt("laps"), 2);
    EXPECT_EQ(reader.getInt("best"), 9);
}

TEST(PreferenceStore, AnUnusableFolderFailsWithTheReasonAndTheStoreWorksInMemory) {
    const struct {
        const char* name;
        std::function<fs::path(const TempDir&)> folder;  // sets up the case, returns the folder to open
    } cases[] = {
        {"the folder is a file",
         [](const TempDir& dir) {
             writeBytes(dir / "file", "not a folder");
             return dir / "file";
         }},
        {"a parent is a file",
         [](const TempDir& dir) {
             writeBytes(dir / "file", "not a folder");
             return dir / "file" / "sub";
         }},
        {"the store is a folder",
         [](const TempDir& dir) {
             // The inner folder keeps "prefs.sqlite" from being empty, so it can't simply be
             // removed as an empty folder. The expected status is Failed, not Recovered: a folder
             // is not moved aside like a damaged file.
             fs::create_directories(dir / "prefs.sqlite" / "inside");
             return dir.path();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = c.folder(dir);
        // Listed after the case has set up its files and before the open, so any difference comes
        // from the store.
        const auto filesBefore = filesIn(dir.path());

        PreferenceStore store;
        const StoreOpenResult result = store.open(folder);
        EXPECT_EQ(result.status, StoreOpenStatus::Failed) << result.message;
        EXPECT_NE(result.message.find(folder.string()), std::string::npos) << result.message;
        EXPECT_FALSE(store.isOpen());
        EXPECT_EQ(filesIn(dir.path()), filesBefore) << "nothing may be moved or created";

        store.setInt("laps", 3);
        EXPECT_TRUE(store.commitFrame());
        EXPECT_EQ(store.getInt("laps"), 3);
    }
}

TEST(PreferenceStore, AMissingFolderIsCreated) {
    TempDir dir;
    // Two levels are missing, so the parent has to be created as well.
    const fs::path folder = dir / "a" / "b";
    PreferenceStore store;
    ASSERT_EQ(store.open(folder).status, StoreOpenStatus::Opened);
    EXPECT_TRUE(fs::is_regular_file(folder / PreferenceStore::kFileName));
    EXPECT_EQ(store.path(), folder / PreferenceStore::kFileName);
}

TEST(PreferenceStore, AStoreFromANewerBuildOpensAndKeepsWhatItDoesNotKnow) {
    TempDir dir;
    const fs::path path = dir / PreferenceStore::kFileName;
    {
        PreferenceStore store;
        ASSERT_EQ(store.open(dir.path()).status, StoreOpenStatus::Opened);
        store.setInt("laps", 5);
    }
    {
        RawConnection newer(path);
        // Adds three things this build doesn't know: a migration name, a value type and a higher
        // schema version.
        ASSERT_TRUE(
            newer.exec("INSERT INTO migrations (name) VALUES ('added-by-a-newer-build');"
                       "INSERT INTO prefs (key, type, value) VALUES ('camera', 'vec3', x'0102');"
                       "PRAGMA user_version = 99;"))
            << newer.error();
    }
    {
        PreferenceStore store;
        const StoreOpenResult result = store.open(dir.path());
        ASSERT_EQ(result.status, StoreOpenStatus::Opened) << result.message;
        EXPECT_EQ(store.getInt("laps"), 5);
        EXPECT_FALSE(store.hasKey("camera"));
        // Changing a known key forces a write to the table that holds the unknown row; a save that
        // rewrote the whole table from memory would lose "camera".
        store.setInt("laps", 6);
    }
    RawConnection check(path);
    EXPECT_EQ(check.queryInt("SELECT count(*) FROM prefs WHERE key = 'camera' AND type = 'vec3'"), 1)
        << "a row of an unknown type must survive";
    EXPECT_EQ(check.queryInt("SELECT value FROM prefs WHERE key = 'laps'"), 6);
}

}  // namespace
}  // namespace moto
