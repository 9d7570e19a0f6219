// A test SQLite VFS over the default one that records every write and sync and can cut the power.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3_vfs;

namespace moto::test {

/// While it lives it is SQLite's default VFS, so a store opened as usual goes through it. Writes reach
/// the real files at once (SQLite reads back what it wrote); beside them it keeps, per file, the bytes
/// a disk would hold after a power cut: what was synced, plus the writes since the last sync.
class PowerCutVfs {
public:
    /// What survives of the writes that were not synced when the power went.
    enum class CutMode {
        SyncedOnly,   ///< nothing
        TornUnsynced  ///< a random part of them, each write torn at 512-byte sectors
    };

    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    /// Writes, truncations and syncs so far; each is a moment the power can go.
    std::uint64_t operations() const;
    /// The power goes after `count` more operations: from then on every write, sync, truncation,
    /// delete and open for writing fails with an I/O error, as if the process were gone.
    void cutAfter(std::uint64_t count);
    bool powerIsOff() const;
    /// Writes (and truncations that grow a file) fail with "disk full" while this is on.
    void setDiskFull(bool full);
    /// From now on the files may grow by `bytes` in all (what they shrink by or is deleted is room
    /// again); writes past it fail with "disk full". A nearly full disk.
    void setFreeSpace(std::int64_t bytes);

    /// Puts every file it saw back as the disk holds it after the cut, then turns the power on and
    /// forgets what it recorded. Call it once the connections are closed.
    void restoreAfterCut(CutMode mode, std::uint32_t seed);

    // The VFS callbacks' side; not for tests.
    struct Op {
        bool truncate = false;
        std::int64_t offset = 0;  ///< the new size for a truncation
        std::string bytes;
    };
    struct Record {
        std::string durable;      ///< the bytes as of the last sync
        std::vector<Op> pending;  ///< in order, since that sync
    };
    /// False when the power is off: the operation must fail.
    bool beginOperation();
    bool diskFull() const;
    /// Growth by `bytes` (shrinking when negative); false, and nothing taken, when there is no room.
    bool takeRoom(std::int64_t bytes);
    void opened(const std::string& path);
    void wrote(const std::string& path, std::int64_t offset, const void* data, int size);
    void truncated(const std::string& path, std::int64_t size);
    void synced(const std::string& path);
    void deleted(const std::string& path);
    sqlite3_vfs* real() const { return real_; }

private:
    mutable std::mutex mutex_;
    sqlite3_vfs* real_ = nullptr;
    std::unique_ptr<sqlite3_vfs> vfs_;
    std::map<std::string, Record> files_;
    std::uint64_t operations_ = 0;
    std::uint64_t cutAt_ = UINT64_MAX;
    bool diskFull_ = false;
    static constexpr std::int64_t kUnlimited = INT64_MAX;
    std::int64_t freeSpace_ = kUnlimited;
};

}  // namespace moto::test
