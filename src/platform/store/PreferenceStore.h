// The per-device preference store: typed keys in memory, committed to SQLite once per frame.
#pragma once

#include "platform/store/StoreLock.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace moto {

class StoreFile;

/// One stored value; a key holds exactly one of these types.
using PrefValue = std::variant<std::int32_t, float, std::string>;
/// A named run of bytes kept beside the keys (a recorded ride); written with the frame's commit.
using PrefBlob = std::vector<std::uint8_t>;

enum class PrefType { Int, Float, String };

struct PrefEntry {
    std::string key;
    PrefValue value;

    PrefType type() const { return static_cast<PrefType>(value.index()); }
};

enum class StoreOpenStatus {
    Opened,     ///< the existing store, or a new one where there was none
    Recovered,  ///< the file was not a valid store: it was moved aside and a new store started
    ReadOnly,   ///< the file can be read but not written: its values are read, changes stay in memory
    Locked,     ///< another process owns the store: its values are read, changes stay in memory
    Failed      ///< the folder or file cannot be used at all (the message says why)
};

struct StoreOpenResult {
    StoreOpenStatus status = StoreOpenStatus::Failed;
    std::string message;            ///< what happened, for the one log line
    std::filesystem::path movedTo;  ///< where a damaged file was put aside, when it was
    std::size_t salvaged = 0;       ///< values read from the damaged file and carried into the new one
    std::string owner;              ///< for Locked: the owning process's id, when it is known
    /// For Failed: the disk had no room. The session's changes are kept and the store is opened
    /// again while it runs (every so many frames, and at a flush), then they are written.
    bool retryLater = false;
};

/// Counters that tests and benchmarks read.
struct StoreStats {
    std::uint64_t commits = 0;      ///< transactions written to the file
    std::uint64_t rowsWritten = 0;  ///< key rows written in those transactions
};

class PreferenceStore {
public:
    /// A store that lives in memory only (no file); used when no store is opened.
    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    static constexpr const char* kFileName = "prefs.sqlite";

    /// Opens `dir`/prefs.sqlite, creating the folder and the file when missing. A file that is not a
    /// valid store is moved aside with a time stamp and a new store is started (status Recovered),
    /// holding what could still be read from it when it was a damaged store of ours. A store that
    /// cannot be written is read, and changes stay in memory (ReadOnly).
    /// One process owns a folder's store at a time (an OS lock on prefs.sqlite.lock, dropped when
    /// it exits or is killed). A store owned by another process, or a file another connection keeps
    /// locked, is waited for up to `lockWaitMs`; then Locked is returned, with the owner's last
    /// commit read and every change kept in memory only, never written.
    StoreOpenResult open(const std::filesystem::path& dir, int lockWaitMs = 2000);
    bool isOpen() const;
    const std::filesystem::path& path() const { return path_; }

    bool hasKey(const std::string& key) const;
    /// A missing key, or a key that holds another type, reads as the caller's default.
    std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    std::optional<PrefValue> get(const std::string& key) const;

    /// A set that does not change the value writes nothing; a set with another type replaces the key.
    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void set(const std::string& key, const PrefValue& value);

    /// Replaces the named blob; committed with the frame's changed values, in the same transaction.
    void setBlob(const std::string& name, PrefBlob bytes);
    /// The named blob, or null when there is none.
    const PrefBlob* getBlob(const std::string& name) const;

    /// Every key in name order.
    std::vector<PrefEntry> entries() const;

    /// Writes the values changed since the last commit in one transaction; called at the end of
    /// each frame. Returns false (and keeps the changes pending) when the file cannot be written.
    bool commitFrame();
    /// Commits at once and syncs the file fully to disk.
    bool flush();
    bool hasPendingChanges() const { return !dirty_.empty() || !dirtyBlobs_.empty(); }

    const StoreStats& stats() const { return stats_; }

    /// The store the game reads and writes; an in-memory one until the application installs one.
    static PreferenceStore& shared();
    static void setShared(PreferenceStore* store);

    /// The per-user data folder: $XDG_DATA_HOME/motostunt, else ~/.local/share/motostunt.
    static std::filesystem::path defaultDataDir();

    /// Frames between two tries to open a store that had no room on its disk.
    static constexpr int kReopenFrames = 60;

private:
    bool commit(bool fullSync);
    /// Opens the store again after a full disk; `now` for a flush, else every kReopenFrames calls.
    bool reopen(bool now);

    std::map<std::string, PrefValue, std::less<>> values_;
    std::map<std::string, PrefValue, std::less<>> dirty_;
    std::map<std::string, PrefBlob, std::less<>> blobs_;
    std::map<std::string, PrefBlob, std::less<>> dirtyBlobs_;
    StoreLock lock_;
    std::unique_ptr<StoreFile> file_;
    std::filesystem::path path_;
    std::filesystem::path dir_;
    int lockWaitMs_ = 0;
    bool reopen_ = false;
    int framesUntilReopen_ = 0;
    StoreStats stats_;
    bool warnedCommitFailure_ = false;
};

}  // namespace moto
