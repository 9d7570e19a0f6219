// The damaged, foreign, unusable and busy stores a phone can leave, each with the result it must give.
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "store/PermissionChecks.h"
#include "store/PowerCutVfs.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>

namespace moto {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;
using State = std::map<std::string, PrefValue>;

enum class Expect {
    Intact,     ///< opened; every value there, nothing moved
    Salvaged,   ///< moved aside; a new store holds the values that could still be read
    KeptAside,  ///< moved aside; a new store on first-run values
    ReadOnly,   ///< every value read; changes stay in memory, the file is not touched
    Locked,     ///< left alone while another process holds it
    InMemory    ///< cannot be used; nothing moved or created, first-run values in memory
};

State goodState() {
    State state{{"TotalCash", std::int32_t{4321}}, {"PlayerName", std::string("Ana")}, {"Volume", 0.75f}};
    // Enough rows for many pages, so a cut file loses some of them and keeps others.
    for (int i = 0; i < 300; ++i) state.emplace("key" + std::to_string(1000 + i), std::string(200, 'v'));
    return state;
}

State stateOf(const PreferenceStore& store) {
    State state;
    for (const PrefEntry& entry : store.entries()) state.emplace(entry.key, entry.value);
    return state;
}

fs::path storeIn(const fs::path& dir) {
    return dir / PreferenceStore::kFileName;
}
fs::path withSuffix(const fs::path& path, const char* suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

bool hasBrokenFile(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".broken-") != std::string::npos) return true;
    }
    return false;
}

// A plain SQLite connection: another program, another process's lock, a crashed writer's WAL.
class Raw {
public:
    explicit Raw(const fs::path& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~Raw() { sqlite3_close(db_); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    void exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    /// The WAL stays as a killed process leaves it: not folded into the file on close.
    void keepWalOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

std::string randomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// Undoes what a case did to the machine (a lock, a permission, a full disk) when it goes.
using Hold = std::shared_ptr<void>;
Hold holdNothing() {
    return nullptr;
}
template <class F>
Hold holdUntilEnd(F undo) {
    return Hold(nullptr, [undo](void*) mutable { undo(); });
}

// Another process holds the write lock until the hold ends.
Hold lockedByAnotherProcess(const fs::path& path) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return nullptr;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        sqlite3* db = nullptr;
        char ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                          sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK
                      ? 'y'
                      : 'n';
        (void)!::write(ready[1], &ok, 1);
        (void)!::read(release[0], &ok, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char ok = 'n';
    (void)!::read(ready[0], &ok, 1);
    ::close(ready[0]);
    EXPECT_EQ(ok, 'y') << "the other process could not lock the store";
    return holdUntilEnd([child, fd = release[1]] {
        ::close(fd);
        ::waitpid(child, nullptr, 0);
    });
}

// Two commits of a writer that was killed: in the WAL, not yet in the file.
void walOfTwoCommits(const fs::path& path) {
    Raw writer(path);
    writer.keepWalOnClose();
    writer.exec("PRAGMA journal_mode = WAL");
    writer.exec("UPDATE prefs SET value = 5000 WHERE key = 'TotalCash'");
    writer.exec(
        "BEGIN; UPDATE prefs SET value = 6000 WHERE key = 'TotalCash';"
        "UPDATE prefs SET value = '" +
        std::string(9000, 'x') + "' WHERE key = 'PlayerName'; COMMIT");
}

struct DamageKind {
    const char* name;
    Expect expect;
    /// Turns the good store in the folder into this kind; the hold keeps the condition up.
    std::function<Hold(const fs::path& dir)> damage;
    /// The values an intact open must find, when they differ from the good ones.
    std::function<void(State&)> expectedChange = [](State&) {};
    /// Whether the session's own changes reach the file (a full disk keeps them in memory).
    bool writable = true;
};

void PrintTo(const DamageKind& kind, std::ostream* out) {
    *out << kind.name;
}

const DamageKind kKinds[] = {
    // The cut took the pages the table's tree leads to first, so SQLite reaches none of its rows.
    {"TruncatedFile", Expect::KeptAside,
     [](const fs::path& dir) {
         fs::resize_file(storeIn(dir), fs::file_size(storeIn(dir)) / 2);
         return holdNothing();
     }},
    {"ZeroedHeader", Expect::KeptAside,
     [](const fs::path& dir) {
         std::string bytes = readBytes(storeIn(dir));
         std::fill_n(bytes.begin(), 100, '\0');
         writeBytes(storeIn(dir), bytes);
         return holdNothing();
     }},
    {"RandomBytes", Expect::KeptAside,
     [](const fs::path& dir) {
         writeBytes(storeIn(dir), randomBytes(20000, 7));
         return holdNothing();
     }},
    {"AnotherProgramsDatabase", Expect::KeptAside,
     [](const fs::path& dir) {
         fs::remove(storeIn(dir));
         Raw other(storeIn(dir));
         other.exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ana', 10)");
         return holdNothing();
     }},
    {"NewerSchemaVersion", Expect::Intact,
     [](const fs::path& dir) {
         Raw newer(storeIn(dir));
         newer.exec(
             "INSERT INTO migrations (name) VALUES ('added-by-a-newer-build');"
             "INSERT INTO prefs (key, type, value) VALUES ('camera', 'vec3', x'0102');"
             "PRAGMA user_version = 99");
         return holdNothing();
     }},
    {"ReadOnlyFile", Expect::ReadOnly,
     [](const fs::path& dir) {
         ::chmod(storeIn(dir).c_str(), 0444);
         auto checks = std::make_shared<test::PermissionChecks>();
         return holdUntilEnd([checks, dir]() mutable {
             checks.reset();
             ::chmod(storeIn(dir).c_str(), 0644);
         });
     }},
    {"ReadOnlyFolder", Expect::ReadOnly,
     [](const fs::path& dir) {
         ::chmod(dir.c_str(), 0555);
         auto checks = std::make_shared<test::PermissionChecks>();
         return holdUntilEnd([checks, dir]() mutable {
             checks.reset();
             ::chmod(dir.c_str(), 0755);
         });
     }},
    {"FullDisk", Expect::Intact,
     [](const fs::path&) {
         auto vfs = std::make_shared<test::PowerCutVfs>();
         vfs->setDiskFull(true);
         return Hold(vfs);
     },
     [](State&) {}, false},
    {"LockedByAnotherProcess", Expect::Locked,
     [](const fs::path& dir) { return lockedByAnotherProcess(storeIn(dir)); }},
    {"DamagedWal", Expect::Intact,
     [](const fs::path& dir) {
         walOfTwoCommits(storeIn(dir));
         // The second commit's frames are the last ones; a scratch in them drops that commit only.
         const fs::path wal = withSuffix(storeIn(dir), "-wal");
         std::string bytes = readBytes(wal);
         for (std::size_t i = bytes.size() - 3000; i < bytes.size() - 2000; ++i) bytes[i] ^= 0x55;
         writeBytes(wal, bytes);
         return holdNothing();
     },
     [](State& state) { state["TotalCash"] = std::int32_t{5000}; }},
    {"StaleShm", Expect::Intact,
     [](const fs::path& dir) {
         // The index of an earlier moment of the WAL, as a crash between two commits leaves it.
         const fs::path shm = withSuffix(storeIn(dir), "-shm");
         std::string early;
         {
             Raw writer(storeIn(dir));
             writer.keepWalOnClose();
             writer.exec("PRAGMA journal_mode = WAL");
             writer.exec("UPDATE prefs SET value = 5000 WHERE key = 'TotalCash'");
             early = readBytes(shm);
             writer.exec("UPDATE prefs SET value = 'Ben' WHERE key = 'PlayerName'");
         }
         writeBytes(shm, early);
         return holdNothing();
     },
     [](State& state) {
         state["TotalCash"] = std::int32_t{5000};
         state["PlayerName"] = std::string("Ben");
     }},
    // Beside the twelve: a file emptied by a failed copy, and one page of the rows scratched.
    {"EmptyFile", Expect::KeptAside,
     [](const fs::path& dir) {
         fs::resize_file(storeIn(dir), 0);
         return holdNothing();
     }},
    {"DamagedPage", Expect::Salvaged,
     [](const fs::path& dir) {
         std::string bytes = readBytes(storeIn(dir));
         constexpr std::size_t kPage = 4096;
         const std::size_t page = bytes.size() / kPage / 2;  // a middle page, never the header page
         std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(page * kPage), kPage, '\x5a');
         writeBytes(storeIn(dir), bytes);
         return holdNothing();
     }},
    {"FolderWhereTheFileShouldBe", Expect::InMemory,
     [](const fs::path& dir) {
         fs::remove(storeIn(dir));
         fs::create_directories(storeIn(dir) / "inside");
         return holdNothing();
     }},
};

class DamagedStore : public ::testing::TestWithParam<DamageKind> {};

TEST_P(DamagedStore, GivesItsDefinedResultAndLosesNothingItCouldRead) {
    const DamageKind& kind = GetParam();
    TempDir dir;
    State good = goodState();
    {
        PreferenceStore store;
        ASSERT_EQ(store.open(dir.path()).status, StoreOpenStatus::Opened);
        for (const auto& [key, value] : good) store.set(key, value);
        ASSERT_TRUE(store.flush());
    }
    kind.expectedChange(good);

    State seen;
    StoreOpenResult result;
    std::string damaged;
    {
        Hold hold = kind.damage(dir.path());
        damaged = fs::is_regular_file(storeIn(dir.path())) ? readBytes(storeIn(dir.path())) : "";
        LogCapture log;
        PreferenceStore store;
        result = store.open(dir.path(), 100);
        seen = stateOf(store);
        EXPECT_EQ(result.message.find('\n'), std::string::npos) << "one line: " << result.message;
        EXPECT_EQ(log.count(LogLevel::Error), kind.expect == Expect::Intact ? 0 : 1) << log.all();

        switch (kind.expect) {
            case Expect::Intact:
                EXPECT_EQ(result.status, StoreOpenStatus::Opened) << result.message;
                EXPECT_TRUE(seen == good) << "a value is missing or wrong";
                break;
            case Expect::Salvaged:
                EXPECT_EQ(result.status, StoreOpenStatus::Recovered) << result.message;
                EXPECT_FALSE(seen.empty()) << "nothing was salvaged";
                EXPECT_LT(seen.size(), good.size());
                for (const auto& [key, value] : seen)
                    EXPECT_TRUE(good.contains(key) && good[key] == value) << key;
                break;
            case Expect::KeptAside:
                EXPECT_EQ(result.status, StoreOpenStatus::Recovered) << result.message;
                EXPECT_TRUE(seen.empty());
                break;
            case Expect::ReadOnly:
                EXPECT_EQ(result.status, StoreOpenStatus::ReadOnly) << result.message;
                EXPECT_TRUE(seen == good) << "a value is missing or wrong";
                break;
            case Expect::Locked:
                EXPECT_EQ(result.status, StoreOpenStatus::Locked) << result.message;
                EXPECT_TRUE(seen.empty());
                break;
            case Expect::InMemory:
                EXPECT_EQ(result.status, StoreOpenStatus::Failed) << result.message;
                EXPECT_TRUE(seen.empty());
                break;
        }
        const bool movedAside = kind.expect == Expect::Salvaged || kind.expect == Expect::KeptAside;
        if (movedAside) {
            EXPECT_EQ(result.movedTo.filename().string().rfind("prefs.sqlite.broken-", 0), 0u)
                << result.movedTo;
            EXPECT_TRUE(readBytes(result.movedTo) == damaged) << "the damaged file must be kept as it was";
            EXPECT_NE(result.message.find(result.movedTo.string()), std::string::npos) << result.message;
        } else {
            EXPECT_TRUE(result.movedTo.empty());
            EXPECT_FALSE(hasBrokenFile(dir.path()));
        }
        // A change the session makes is read back in it, wherever it can be kept.
        store.setInt("TotalCash", 99);
        store.commitFrame();
        EXPECT_EQ(store.getInt("TotalCash"), 99);
    }
    if (kind.expect == Expect::InMemory) return;

    // Once the condition is gone the next start finds what the first kept or salvaged.
    PreferenceStore reopened;
    const StoreOpenResult again = reopened.open(dir.path());
    ASSERT_EQ(again.status, StoreOpenStatus::Opened) << again.message;
    State after = stateOf(reopened);
    if (kind.writable && kind.expect != Expect::ReadOnly && kind.expect != Expect::Locked) {
        // The session could write, so its change is there.
        State expected = kind.expect == Expect::Intact ? good : seen;
        expected["TotalCash"] = std::int32_t{99};
        EXPECT_TRUE(after == expected) << "the reopened store differs from what the session had";
    } else {
        EXPECT_TRUE(after == good) << "the store changed while it could not be written";
    }
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, DamagedStore, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<DamageKind>& kindInfo) {
                             return std::string(kindInfo.param.name);
                         });

TEST(PreferenceStore, AFullDiskWhilePlayingKeepsTheValuesSaysSoOnceAndLosesNothingOnceSpaceIsBack) {
    TempDir dir;
    test::PowerCutVfs vfs;
    {
        PreferenceStore store;
        ASSERT_EQ(store.open(dir.path()).status, StoreOpenStatus::Opened);
        store.setInt("TotalCash", 100);
        ASSERT_TRUE(store.commitFrame());

        vfs.setDiskFull(true);
        LogCapture log;
        for (int frame = 1; frame <= 30; ++frame) {
            store.setInt("TotalCash", 100 + frame);
            store.setString("Frame" + std::to_string(frame % 4), std::string(3000, 'f'));
            EXPECT_FALSE(store.commitFrame());
        }
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getInt("TotalCash"), 130) << "reads come from memory";
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_EQ(log.count(LogLevel::Error), 1) << "one line, not one per frame:\n" << log.all();
        EXPECT_TRUE(log.contains("full")) << log.all();

        vfs.setDiskFull(false);
        EXPECT_TRUE(store.commitFrame());
        EXPECT_FALSE(store.hasPendingChanges());
        EXPECT_TRUE(log.contains("again")) << "the way back is told too:\n" << log.all();
    }
    PreferenceStore reopened;
    ASSERT_EQ(reopened.open(dir.path()).status, StoreOpenStatus::Opened);
    EXPECT_EQ(reopened.getInt("TotalCash"), 130);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(reopened.getString("Frame" + std::to_string(k)).size(), 3000u) << k;
}

}  // namespace
}  // namespace moto
