// The power-cut VFS: forwards to the default VFS and keeps what a disk would hold after a cut.
#include "store/PowerCutVfs.h"

#include "store/TempDir.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

namespace moto::test {
namespace {

// Wraps SQLite's default VFS so that a test can stop the disk after a chosen number of operations
// and then put the files back as a cut would leave them. SQLite's calls arrive in the free
// functions, which ask the PowerCutVfs object whether a change may go ahead, pass it to the real
// VFS and report it back once it has succeeded. For databases, journals and WAL files the object
// keeps a durable image and a list of changes waiting for a sync. restoreAfterCut builds the
// surviving bytes from both and then clears that state, which is shared by all connections and
// guarded by one mutex.
constexpr std::int64_t kSector = 512;

// Our file object; the default VFS's own file object follows it in the same allocation.
struct ShimFile {
    // Must stay the first member: SQLite knows the file by a pointer to it, and shim() casts that
    // pointer back to the whole object.
    sqlite3_file base;
    sqlite3_file* real;
    PowerCutVfs* vfs;
    std::string path;  // empty for files that are not kept (temporary ones)
};

PowerCutVfs* owner(sqlite3_vfs* vfs) {
    return static_cast<PowerCutVfs*>(vfs->pAppData);
}
ShimFile* shim(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file);
}
sqlite3_file* real(sqlite3_file* file) {
    return shim(file)->real;
}

// Grows the image with zeros when the write ends past it, gap included: one byte at offset 4 of a
// 2-byte image gives 5 bytes, with zeros at 2 and 3.
void applyWrite(std::string& image, std::int64_t offset, const std::string& bytes) {
    const auto at = static_cast<std::size_t>(offset);
    if (image.size() < at + bytes.size()) image.resize(at + bytes.size(), '\0');
    std::memcpy(image.data() + at, bytes.data(), bytes.size());
}

int fileClose(sqlite3_file* file) {
    const int rc = real(file)->pMethods->xClose(real(file));
    // SQLite treats this object as raw memory and runs no destructor, so the string that vfsOpen
    // built in place is destroyed by hand.
    shim(file)->path.~basic_string();
    return rc;
}
int fileRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), out, amount, offset);
}
int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    ShimFile* f = shim(file);
    // The power check comes first, so a write refused for lack of room still counts as an
    // operation.
    if (!f->vfs->beginOperation()) return SQLITE_IOERR_WRITE;
    if (f->vfs->diskFull()) return SQLITE_FULL;
    sqlite3_int64 current = 0;
    // Growth alone takes room: 4096 bytes at offset 4096 of a 6000-byte file take 8192 - 6000 =
    // 2192, while overwriting existing bytes takes 0.
    if (f->real->pMethods->xFileSize(f->real, &current) == SQLITE_OK &&
        !f->vfs->takeRoom(std::max<sqlite3_int64>(0, offset + amount - current))) {
        return SQLITE_FULL;
    }
    const int rc = f->real->pMethods->xWrite(f->real, data, amount, offset);
    // Recorded after the real write succeeded, so a failed write never becomes something the disk
    // might have kept.
    if (rc == SQLITE_OK && !f->path.empty()) f->vfs->wrote(f->path, offset, data, amount);
    return rc;
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    ShimFile* f = shim(file);
    if (!f->vfs->beginOperation()) return SQLITE_IOERR_TRUNCATE;
    sqlite3_int64 current = 0;
    // The difference is signed: cutting 8192 bytes down to 4096 gives 4096 back, and a shrink
    // passes even while the disk is full.
    if (f->real->pMethods->xFileSize(f->real, &current) == SQLITE_OK &&
        ((f->vfs->diskFull() && size > current) || !f->vfs->takeRoom(size - current))) {
        return SQLITE_FULL;
    }
    const int rc = f->real->pMethods->xTruncate(f->real, size);
    if (rc == SQLITE_OK && !f->path.empty()) f->vfs->truncated(f->path, size);
    return rc;
}
// Makes the file's pending changes durable. With the power off it fails before doing so, and they
// stay at the mercy of the cut.
int fileSync(sqlite3_file* file, int /*flags*/) {
    ShimFile* f = shim(file);
    if (!f->vfs->beginOperation()) return SQLITE_IOERR_FSYNC;
    // The record says what is durable; a real fsync would only make the suite slow.
    if (!f->path.empty()) f->vfs->synced(f->path);
    return SQLITE_OK;
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
int fileLock(sqlite3_file* file, int level) {
    return real(file)->pMethods->xLock(real(file), level);
}
int fileUnlock(sqlite3_file* file, int level) {
    return real(file)->pMethods->xUnlock(real(file), level);
}
int fileCheckReservedLock(sqlite3_file* file, int* out) {
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}
int fileSectorSize(sqlite3_file* file) {
    return real(file)->pMethods->xSectorSize(real(file));
}
int fileDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
// The shared-memory calls go straight to the real VFS. They are neither counted nor recorded, so
// restoreAfterCut does not put that memory back.
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return real(file)->pMethods->xShmMap(real(file), region, size, extend, out);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) {
    real(file)->pMethods->xShmBarrier(real(file));
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
// No memory-mapped reads: every read goes through xRead.
int fileFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // Success with a null pointer is no error to SQLite: it then reads the page through xRead.
    return SQLITE_OK;
}
int fileUnfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// The entries are positional and must follow the order of SQLite's struct. Version 3 is the one
// that includes the fetch pair at the end.
const sqlite3_io_methods kMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    PowerCutVfs* self = owner(vfs);
    ShimFile* f = shim(file);
    // SQLite calls xClose only when pMethods is set. It stays null until the open has succeeded,
    // so a failed open never leads to fileClose destroying a path that was not built.
    f->base.pMethods = nullptr;
    // Opens that can change the disk count as operations; a read-only open still works with the
    // power off.
    if ((flags & (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) != 0 && !self->beginOperation()) {
        return SQLITE_CANTOPEN;
    }
    // The real VFS gets the memory right behind the shim, which szOsFile reserved for it.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = self->real()->xOpen(self->real(), name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    f->vfs = self;
    new (&f->path) std::string();
    constexpr int kept = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL;
    // SQLite passes a null name for a temporary file. That and other kinds of file keep an empty
    // path: their writes count as operations and take room, but are not recorded.
    if (name && (flags & kept) != 0) {
        f->path = name;
        self->opened(f->path);
    }
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    PowerCutVfs* self = owner(vfs);
    if (!self->beginOperation()) return SQLITE_IOERR_DELETE;
    std::error_code ec;
    // The size has to be read before the delete. When that fails, as for a missing file, ec is set
    // and no room is given back.
    const std::uintmax_t size = std::filesystem::file_size(name, ec);
    const int rc = self->real()->xDelete(self->real(), name, syncDir);
    if (rc == SQLITE_OK && !ec) self->takeRoom(-static_cast<std::int64_t>(size));
    if (rc == SQLITE_OK) self->deleted(name);
    return rc;
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return owner(vfs)->real()->xAccess(owner(vfs)->real(), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return owner(vfs)->real()->xFullPathname(owner(vfs)->real(), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, const char* name) {
    return owner(vfs)->real()->xDlOpen(owner(vfs)->real(), name);
}
void vfsDlError(sqlite3_vfs* vfs, int size, char* out) {
    owner(vfs)->real()->xDlError(owner(vfs)->real(), size, out);
}
void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return owner(vfs)->real()->xDlSym(owner(vfs)->real(), handle, symbol);
}
void vfsDlClose(sqlite3_vfs* vfs, void* handle) {
    owner(vfs)->real()->xDlClose(owner(vfs)->real(), handle);
}
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) {
    return owner(vfs)->real()->xRandomness(owner(vfs)->real(), size, out);
}
int vfsSleep(sqlite3_vfs* vfs, int micros) {
    return owner(vfs)->real()->xSleep(owner(vfs)->real(), micros);
}
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) {
    return owner(vfs)->real()->xCurrentTime(owner(vfs)->real(), out);
}
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return owner(vfs)->real()->xGetLastError(owner(vfs)->real(), size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return owner(vfs)->real()->xCurrentTimeInt64(owner(vfs)->real(), out);
}

}  // namespace

PowerCutVfs::PowerCutVfs() {
    real_ = sqlite3_vfs_find(nullptr);
    // Version 2 is where xCurrentTimeInt64 was added, and vfsCurrentTimeInt64 forwards to it.
    if (!real_ || real_->iVersion < 2) throw std::runtime_error("no default SQLite VFS to wrap");
    vfs_ = std::make_unique<sqlite3_vfs>();
    *vfs_ = sqlite3_vfs{};
    vfs_->iVersion = 2;
    // SQLite allocates this many bytes per file, so it must cover the shim and the real file
    // object behind it.
    vfs_->szOsFile = static_cast<int>(sizeof(ShimFile)) + real_->szOsFile;
    vfs_->mxPathname = real_->mxPathname;
    vfs_->zName = "powercut";
    vfs_->pAppData = this;
    vfs_->xOpen = vfsOpen;
    vfs_->xDelete = vfsDelete;
    vfs_->xAccess = vfsAccess;
    vfs_->xFullPathname = vfsFullPathname;
    vfs_->xDlOpen = vfsDlOpen;
    vfs_->xDlError = vfsDlError;
    vfs_->xDlSym = vfsDlSym;
    vfs_->xDlClose = vfsDlClose;
    vfs_->xRandomness = vfsRandomness;
    vfs_->xSleep = vfsSleep;
    vfs_->xCurrentTime = vfsCurrentTime;
    vfs_->xGetLastError = vfsGetLastError;
    vfs_->xCurrentTimeInt64 = vfsCurrentTimeInt64;
    if (sqlite3_vfs_register(vfs_.get(), 1) != SQLITE_OK) throw std::runtime_error("cannot register the VFS");
}

PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(vfs_.get());
    // Registered again as the default explicitly, because SQLite's choice after losing its default
    // VFS is arbitrary.
    sqlite3_vfs_register(real_, 1);
}

std::uint64_t PowerCutVfs::operations() const {
    std::lock_guard lock(mutex_);
    return operations_;
}

void PowerCutVfs::cutAfter(std::uint64_t count) {
    std::lock_guard lock(mutex_);
    // The count starts from now: with 5 operations done, cutAfter(3) lets numbers 6, 7 and 8
    // succeed and refuses the next one. cutAfter(0) cuts at once.
    cutAt_ = operations_ + count;
}

bool PowerCutVfs::powerIsOff() const {
    std::lock_guard lock(mutex_);
    return operations_ >= cutAt_;
}

void PowerCutVfs::setDiskFull(bool full) {
    std::lock_guard lock(mutex_);
    diskFull_ = full;
}

void PowerCutVfs::setFreeSpace(std::int64_t bytes) {
    std::lock_guard lock(mutex_);
    freeSpace_ = bytes;
}

bool PowerCutVfs::takeRoom(std::int64_t bytes) {
    std::lock_guard lock(mutex_);
    // Without a limit nothing is booked, so setFreeSpace starts from exactly the figure it was
    // given.
    if (freeSpace_ == kUnlimited) return true;
    if (bytes > 0 && bytes > freeSpace_) return false;
    // A negative amount adds room: with 1000 bytes free, a request for 1500 is refused, but after
    // a shrink by 600 there are 1600 and it fits.
    freeSpace_ -= bytes;
    return true;
}

bool PowerCutVfs::diskFull() const {
    std::lock_guard lock(mutex_);
    return diskFull_;
}

// Checks and counts under one lock, so two threads can't both take the last operation before the
// cut. A refused operation is not counted.
bool PowerCutVfs::beginOperation() {
    std::lock_guard lock(mutex_);
    if (operations_ >= cutAt_) return false;
    ++operations_;
    return true;
}

// A file opened again keeps its record; reading it afresh would turn unsynced writes into durable
// ones.
void PowerCutVfs::opened(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Whatever was on disk before the file was first seen counts as durable.
    if (!files_.contains(path)) files_[path].durable = readBytes(path);
}

void PowerCutVfs::wrote(const std::string& path, std::int64_t offset, const void* data, int size) {
    std::lock_guard lock(mutex_);
    files_[path].pending.push_back(
        {false, offset, std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))});
}

void PowerCutVfs::truncated(const std::string& path, std::int64_t size) {
    std::lock_guard lock(mutex_);
    files_[path].pending.push_back({true, size, {}});
}

void PowerCutVfs::synced(const std::string& path) {
    std::lock_guard lock(mutex_);
    Record& record = files_[path];
    // Replayed in the order they were made, since a write followed by a truncation leaves other
    // bytes than the reverse.
    for (const Op& op : record.pending) {
        if (op.truncate) {
            record.durable.resize(static_cast<std::size_t>(op.offset), '\0');
        } else {
            applyWrite(record.durable, op.offset, op.bytes);
        }
    }
    record.pending.clear();
}

// A delete counts as durable at once: with the record gone, restoreAfterCut does not bring the
// file back.
void PowerCutVfs::deleted(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.erase(path);
}

void PowerCutVfs::restoreAfterCut(CutMode mode, std::uint32_t seed) {
    std::lock_guard lock(mutex_);
    // The map is walked in path order and mt19937 is fixed by the standard, so the same record and
    // seed give the same torn files.
    std::mt19937 random(seed);
    for (auto& [path, record] : files_) {
        // Removed outside SQLite (a temporary file linked into place): nothing to put back.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        std::string image = record.durable;
        if (mode == CutMode::TornUnsynced) {
            // Between two syncs the disk may have kept any of the writes, and of each any sectors.
            for (const Op& op : record.pending) {
                if (op.truncate) {
                    if (random() & 1) image.resize(static_cast<std::size_t>(op.offset), '\0');
                    continue;
                }
                const std::int64_t end = op.offset + static_cast<std::int64_t>(op.bytes.size());
                for (std::int64_t at = op.offset; at < end;) {
                    // Pieces end at sector boundaries of the file, not of the write: 1000 bytes at
                    // offset 300 split into 300-512, 512-1024 and 1024-1300, and each survives or
                    // is lost by its own draw.
                    const std::int64_t next = std::min(end, (at / kSector + 1) * kSector);
                    if (random() & 1) {
                        applyWrite(image, at,
                                   op.bytes.substr(static_cast<std::size_t>(at - op.offset),
                                                   static_cast<std::size_t>(next - at)));
                    }
                    at = next;
                }
            }
        }
        writeBytes(path, image);
    }
    // The next opened() reads the restored file as its durable state, so a test can cut the power
    // again with the same object.
    files_.clear();
    operations_ = 0;
    cutAt_ = UINT64_MAX;
    diskFull_ = false;
    freeSpace_ = kUnlimited;
}

}  // namespace moto::test
