// The OS lock that makes one process at a time the owner of a data folder's store.
#pragma once

#include <filesystem>
#include <string>

namespace moto {

class StoreLock {
public:
    enum class Result {
        Owned,          ///< this process owns the store until release
        HeldElsewhere,  ///< another process owns it (or another store object of this process)
        Unavailable     ///< no lock can be taken here (a read-only folder, a file system without locks)
    };

    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    /// Takes the lock on `lockPath`, waiting up to `waitMs` for an owner to let go. `detail` gets
    /// the owner's process id when it is held elsewhere, the reason when it is unavailable.
    Result acquire(const std::filesystem::path& lockPath, int waitMs, std::string& detail);
    void release();
    bool owned() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace moto
