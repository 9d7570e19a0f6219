// The SQLite file behind the preference store; the only code that talks to SQLite.
#pragma once

#include "platform/store/PreferenceStore.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace moto {

using PrefMap = std::map<std::string, PrefValue, std::less<>>;
using BlobMap = std::map<std::string, PrefBlob, std::less<>>;

class StoreFile {
public:
    enum class Outcome {
        Ok,
        ReadOnly,   ///< a sound store that can be read but not written; values are loaded, no file kept
        NotAStore,  ///< not an SQLite database, damaged, or a database without our schema
        Locked,     ///< another connection held the write lock for the whole wait
        Failed      ///< cannot be used for another reason (permissions, I/O, a failed migration)
    };

    struct Opened {
        Outcome outcome = Outcome::Failed;
        std::string reason;
        std::unique_ptr<StoreFile> file;  ///< set when the outcome is Ok
        PrefMap values;       ///< for NotAStore: the rows of a damaged store of ours that could still be read
        BlobMap blobs;
        int skippedRows = 0;  ///< rows of a type this build does not know; left in the file untouched
        bool noSpace = false;  ///< Failed for want of room on the disk: worth trying again later
    };

    /// Builds a complete new store at `path`, which must not exist yet. It uses the rollback journal
    /// and is closed on return, so the caller can move the finished file into place in one step.
    /// `noSpace` is set when it failed for want of room on the disk.
    static bool create(const std::filesystem::path& path, std::string& error, bool* noSpace = nullptr);

    /// Opens an existing file, checks that it is a sound store of ours, applies missing migrations,
    /// loads every row and switches to WAL. Until the file is known to be ours it is not modified.
    /// A store that cannot be written is read instead (ReadOnly); a damaged one of ours gives the
    /// rows that can still be read.
    static Opened open(const std::filesystem::path& path, int lockWaitMs);
    /// Reads a sound store without writing anything to it, not even a migration (ReadOnly with
    /// the values and blobs of its last commit); for a store that another process owns.
    static Opened readCopy(const std::filesystem::path& path, int lockWaitMs);

    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    /// Upserts `rows` and `blobs` in one transaction. A frame write does not wait for a lock held elsewhere;
    /// a full-sync write waits up to the open's lock wait, syncs the WAL and checkpoints. A write
    /// that finds the disk full checkpoints, cuts the log short and tries once more.
    bool write(const PrefMap& rows, const BlobMap& blobs, bool fullSync, std::string& error);
    /// On a nearly full disk the log is checkpointed far more often, at the cost of a sync each.
    void setLowOnSpace(bool low);
    /// Makes earlier commits durable without writing anything new.
    void checkpoint();

private:
    enum class Access {
        Write,
        Read,
        ReadUnchanging  ///< reads the file alone, as if nothing else could change it
    };

    StoreFile(sqlite3* db, int lockWaitMs);
    static Opened openAs(const std::filesystem::path& path, int lockWaitMs, Access access);

    bool prepareWriteStatements();
    /// One try of the transaction; rolled back when it fails. Returns the SQLite code.
    int writeOnce(const PrefMap& rows, const BlobMap& blobs);
    /// The code, or the system's error behind it, says the disk is full.
    bool noRoom(int rc) const;
    void setBusyWait(int ms);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* upsertBlob_ = nullptr;
    int lockWaitMs_ = 0;
    int busyWaitMs_ = -1;
    bool lowOnSpace_ = false;
};

}  // namespace moto
