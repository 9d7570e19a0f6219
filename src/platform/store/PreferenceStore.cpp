// The preference store: typed values in memory, the changed ones written to SQLite once per frame.
#include "platform/store/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/store/StoreFile.h"
#include "platform/store/StoreLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace moto {
namespace {

namespace fs = std::filesystem;

// Keeps preferences and named blobs in memory, answers reads from there and writes changes to a
// StoreFile. Setters change the value and queue it in a dirty map; commit(), behind commitFrame()
// and flush(), writes the queue and empties it once the write succeeds. open() flushes the
// previous store, then lets openFile() create, open or replace the file on disk. When that yields
// no file, the store works on in memory alone. The pointer here is the store that shared()
// returns; it is not owned, and null selects a fallback in memory.
std::atomic<PreferenceStore*> sharedStore{nullptr};

constexpr std::array kCompanionSuffixes{"-wal", "-shm", "-journal"};
constexpr std::string_view kTempInfix = ".new-";
constexpr std::string_view kLockSuffix = ".lock";
// Below this much free room the log is kept far smaller.
constexpr std::uintmax_t kLowSpaceBytes = 4u << 20;

bool sameValue(float a, float b) {
    // Compares bits, not numbers: a NaN equals itself and is not queued again on every set, while
    // 0.0 and -0.0 differ, so a change of sign is stored.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool sameValue(std::int32_t a, std::int32_t b) {
    return a == b;
}
bool sameValue(const std::string& a, const std::string& b) {
    return a == b;
}

// Updates the value and queues it for the next commit, unless it is already what is stored.
template <class T>
void storeValue(PrefMap& values, PrefMap& dirty, const std::string& key, const T& value) {
    auto it = values.find(key);
    if (it == values.end()) {
        it = values.emplace(key, value).first;
    } else {
        // Null when the key holds another type, so replacing the integer 1 by the float 1.0 counts
        // as a change.
        const T* current = std::get_if<T>(&it->second);
        if (current && sameValue(*current, value)) return;
        it->second = value;
    }
    // One entry per key, holding the latest value: three sets of a key between two commits write
    // one row. Setting the old value back does not take the key out of the queue.
    dirty.insert_or_assign(key, it->second);
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    // Appends to the file name itself; the / operator would make the suffix a file inside a
    // folder.
    result += suffix;
    return result;
}

bool anyExists(const fs::path& path) {
    std::error_code ec;
    // Looks at the link, not its target, so a dangling symlink also counts as a name that is
    // taken.
    if (fs::exists(fs::symlink_status(path, ec))) return true;
    for (const char* suffix : kCompanionSuffixes) {
        if (fs::exists(fs::symlink_status(withSuffix(path, suffix), ec))) return true;
    }
    return false;
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Best effort: makes a rename or link in `dir` survive a power cut.
void syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Moves the file and its -wal/-shm/-journal to `path`.broken-<time>[-N], never over an earlier one.
bool moveAside(const fs::path& path, fs::path& movedTo, std::string& error) {
    const std::string base = path.string() + ".broken-" + timeStamp();
    fs::path target = base;
    // The time has a resolution of one second, so a second damaged file can meet the same name; it
    // then gets -2, the next -3. Companion names are checked too, or an earlier file's -wal could
    // be overwritten.
    for (int counter = 2; anyExists(target); ++counter) target = base + "-" + std::to_string(counter);

    std::error_code ec;
    // The database goes first: if this fails, nothing has been moved yet.
    fs::rename(path, target, ec);
    if (ec) {
        error = "cannot move it to " + target.string() + ": " + ec.message();
        return false;
    }
    movedTo = target;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(path, suffix);
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, withSuffix(target, suffix), ec);
        // Left in place, an old WAL would be replayed into the new store.
        if (ec && !fs::remove(companion, ec) && ec) {
            error = "cannot move or remove " + companion.string() + ": " + ec.message();
            return false;
        }
    }
    syncFolder(path.parent_path());
    return true;
}

// Removes files that a process killed while building a new store left behind.
void removeStaleTempFiles(const fs::path& path) {
    const std::string prefix = path.filename().string() + std::string(kTempInfix);
    std::error_code ec;
    // Collected first and deleted after the loop, so the folder does not change under the
    // iterator.
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // Parsing stops at the first character that is no digit, so a name such as
        // ".new-123-journal" yields 123 as well.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // 0 and negative ids would make kill() address process groups. This process's own
        // leftovers are removed by createStore().
        if (pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 delivers nothing and only tests whether the process exists. Any error but
        // ESRCH, such as EPERM for another user's process, means it may be alive, so its file
        // stays.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        stale.push_back(it->path());
    }
    for (const fs::path& file : stale) fs::remove(file, ec);
}

// Builds the new store under a temporary name and links it into place, so `path` never exists
// half-made: a process killed meanwhile leaves no file that would later look damaged.
bool createStore(const fs::path& path, std::string& error, bool* noSpace = nullptr) {
    removeStaleTempFiles(path);
    const fs::path temp = withSuffix(path, std::string(kTempInfix) + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove(temp, ec);
    fs::remove(withSuffix(temp, "-journal"), ec);
    if (!StoreFile::create(temp, error, noSpace)) {
        fs::remove(temp, ec);
        return false;
    }
    // Files of a database that no longer exists; SQLite would replay an old WAL into the new file.
    for (const char* suffix : kCompanionSuffixes) fs::remove(withSuffix(path, suffix), ec);

    bool ok = true;
    if (::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        // A file system without hard links; the rename may replace a store made at this very moment.
        const int linkErrno = errno;
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            error = "cannot create " + path.string() + ": " + std::strerror(linkErrno);
            if (noSpace) *noSpace = linkErrno == ENOSPC || errno == ENOSPC;
            ok = false;
        }
    }
    // EEXIST: another process made the store first; that one is used.
    fs::remove(temp, ec);
    syncFolder(path.parent_path());
    return ok;
}

// What openFile() hands to open(). A null `file` means a session in memory, and `values` may still
// be filled then, from a file that is read-only or was damaged.
struct OpenedFile {
    StoreOpenResult result;
    std::unique_ptr<StoreFile> file;
    PrefMap values;
    BlobMap blobs;
};

OpenedFile failed(std::string message) {
    // The file stays null, which is what makes commit() drop changes instead of writing them.
    OpenedFile out;
    out.result.status = StoreOpenStatus::Failed;
    out.result.message = std::move(message);
    return out;
}

// Opens, creates or replaces the file; the caller logs the message.
OpenedFile openFile(const fs::path& dir, const fs::path& path, int lockWaitMs) {
    const std::string inMemory = "; preferences are kept in memory for this session";
    const auto cannotUse = [&](const std::string& reason) {
        return failed("Cannot use the preference store " + path.string() + ": " + reason + inMemory);
    };

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return cannotUse("cannot create the folder " + dir.string() + ": " + ec.message());
    if (!fs::is_directory(dir, ec)) return cannotUse(dir.string() + " is not a folder");

    const fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) return cannotUse(ec.message());
    std::string error;
    if (status.type() == fs::file_type::not_found) {
        bool noSpace = false;
        if (!createStore(path, error, &noSpace)) {
            if (!noSpace) return cannotUse(error);
            // Nothing stored yet, so nothing to lose: the session's values are written once there is room.
            OpenedFile out = failed("Cannot create the preference store " + path.string() + ": " + error +
                                    "; preferences are kept in memory and written once the disk has room");
            out.result.retryLater = true;
            return out;
        }
    } else if (status.type() != fs::file_type::regular) {
        return cannotUse("it is not a regular file");
    }

    std::string brokenReason;
    PrefMap salvaged;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return cannotUse(ec.message());
    if (size == 0) {
        // SQLite would take an empty file for a new database, and would delete a -wal next to it.
        brokenReason = "the file is empty";
    } else {
        StoreFile::Opened opened = StoreFile::open(path, lockWaitMs);
        switch (opened.outcome) {
            case StoreFile::Outcome::Ok: {
                OpenedFile out;
                out.result.status = StoreOpenStatus::Opened;
                const std::size_t keys = opened.values.size();
                out.result.message = "Opened the preference store " + path.string() + " (" +
                                     std::to_string(keys) + (keys == 1 ? " key)" : " keys)");
                if (opened.skippedRows > 0) {
                    out.result.message += "; " + std::to_string(opened.skippedRows) +
                                          " rows of an unknown type are kept but not read";
                }
                out.file = std::move(opened.file);
                out.values = std::move(opened.values);
                out.blobs = std::move(opened.blobs);
                return out;
            }
            case StoreFile::Outcome::Locked: {
                OpenedFile out = failed("Another process is using the preference store " + path.string() +
                                        " (waited " + std::to_string(lockWaitMs) + " ms)" + inMemory);
                out.result.status = StoreOpenStatus::Locked;
                return out;
            }
            case StoreFile::Outcome::ReadOnly: {
                OpenedFile out;
                out.result.status = StoreOpenStatus::ReadOnly;
                const std::size_t keys = opened.values.size();
                out.result.message = "The preference store " + path.string() + " cannot be written (" +
                                     opened.reason + "): read its " + std::to_string(keys) +
                                     (keys == 1 ? " key" : " keys") +
                                     "; changes are kept in memory for this session";
                out.values = std::move(opened.values);
                return out;
            }
            case StoreFile::Outcome::Failed: {
                if (!opened.noSpace) return cannotUse(opened.reason);
                // The disk is full: the session starts on the stored values, read as they are, and
                // writes its changes once there is room, instead of on first-run values for good.
                StoreFile::Opened copy = StoreFile::readCopy(path, lockWaitMs);
                if (copy.outcome != StoreFile::Outcome::ReadOnly) return cannotUse(opened.reason);
                OpenedFile out = failed("The preference store " + path.string() + " cannot be written (" +
                                        opened.reason + "): read its " + std::to_string(copy.values.size()) +
                                        (copy.values.size() == 1 ? " key" : " keys") +
                                        "; changes are kept in memory and written once the disk has room");
                out.result.retryLater = true;
                out.values = std::move(copy.values);
                out.blobs = std::move(copy.blobs);
                return out;
            }
            case StoreFile::Outcome::NotAStore:
                brokenReason = opened.reason;
                salvaged = std::move(opened.values);
                break;
        }
    }  // the damaged file is closed here, before it is moved

    OpenedFile out;
    if (!moveAside(path, out.result.movedTo, error)) {
        return cannotUse("it is not a valid store (" + brokenReason + ") and " + error);
    }
    const std::string moved = "The preference store " + path.string() + " was not a valid store (" +
                              brokenReason + "); moved it to " + out.result.movedTo.string();
    const std::size_t keys = salvaged.size();
    const std::string kept = keys == 0 ? ""
                                       : " with the " + std::to_string(keys) +
                                             (keys == 1 ? " value" : " values") + " that could still be read";
    // Whatever became of the new file, the salvaged values stay with the session and are written
    // with its first commit.
    out.result.salvaged = keys;
    out.values = std::move(salvaged);
    if (!createStore(path, error)) {
        OpenedFile fail = failed(moved + ", but " + error + inMemory);
        fail.result.movedTo = out.result.movedTo;
        fail.values = std::move(out.values);
        return fail;
    }
    StoreFile::Opened fresh = StoreFile::open(path, lockWaitMs);
    if (fresh.outcome != StoreFile::Outcome::Ok) {
        OpenedFile fail = failed(moved + ", but the new store cannot be opened: " + fresh.reason + inMemory);
        fail.result.movedTo = out.result.movedTo;
        fail.values = std::move(out.values);
        return fail;
    }
    out.result.status = StoreOpenStatus::Recovered;
    out.result.message = moved + " and started a new one" + kept;
    out.file = std::move(fresh.file);
    return out;
}

// Another process owns the store: its last commit is read, and nothing is written from here.
OpenedFile readOwnedElsewhere(const fs::path& path, const std::string& owner, int lockWaitMs) {
    OpenedFile out;
    out.result.status = StoreOpenStatus::Locked;
    out.result.owner = owner;
    std::error_code ec;
    std::string read = "nothing to read yet";
    if (fs::exists(path, ec)) {
        StoreFile::Opened copy = StoreFile::readCopy(path, lockWaitMs);
        if (copy.outcome == StoreFile::Outcome::ReadOnly) {
            const std::size_t keys = copy.values.size();
            read = "read its " + std::to_string(keys) + (keys == 1 ? " key" : " keys");
            out.values = std::move(copy.values);
            out.blobs = std::move(copy.blobs);
        } else {
            read = "cannot read it (" + copy.reason + ")";
        }
    }
    out.result.message = "Another process (pid " + owner + ") owns the preference store " + path.string() +
                         "; " + read + ", and changes made here stay in memory and are never written";
    return out;
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    PreferenceStore* self = this;
    sharedStore.compare_exchange_strong(self, nullptr);
    if (!flush() && hasPendingChanges()) {
        const std::size_t lost = dirty_.size() + dirtyBlobs_.size();
        Log::error(lost, lost == 1 ? " change" : " changes", " to ", path_.string(),
                   " could not be written before the end: the disk had no room");
    }
    // The file is closed before the lock is let go, so the next owner finds it complete.
    file_.reset();
    lock_.release();
}

StoreOpenResult PreferenceStore::open(const fs::path& dir, int lockWaitMs) {
    // A store that was open before keeps what it was given.
    flush();
    file_.reset();
    values_.clear();
    dirty_.clear();
    blobs_.clear();
    dirtyBlobs_.clear();
    warnedCommitFailure_ = false;
    lock_.release();
    path_ = dir / kFileName;

    OpenedFile opened;
    try {
        std::error_code ec;
        fs::create_directories(dir, ec);
        // A path that cannot be a store fails in openFile without anything made beside it.
        const fs::file_type type = fs::symlink_status(path_, ec).type();
        const bool usable = type == fs::file_type::regular || type == fs::file_type::not_found;
        std::string owner;
        if (usable && fs::is_directory(dir, ec) &&
            lock_.acquire(withSuffix(path_, kLockSuffix), lockWaitMs, owner) == StoreLock::Result::HeldElsewhere) {
            opened = readOwnedElsewhere(path_, owner, lockWaitMs);
        } else {
            // Unavailable: a folder that cannot hold the lock file cannot hold a written store either.
            opened = openFile(dir, path_, lockWaitMs);
        }
    } catch (const std::exception& e) {
        opened = failed("Cannot use the preference store " + path_.string() + ": " + e.what());
    }
    file_ = std::move(opened.file);
    values_ = std::move(opened.values);
    blobs_ = std::move(opened.blobs);
    dir_ = dir;
    lockWaitMs_ = lockWaitMs;
    reopen_ = opened.result.retryLater;
    framesUntilReopen_ = kReopenFrames;
    if (opened.result.salvaged > 0) {
        // Salvaged from a damaged file: written to the new one at once.
        dirty_ = values_;
        flush();
    }
    if (opened.result.status == StoreOpenStatus::Opened) {
        Log::info(opened.result.message);
    } else {
        Log::error(opened.result.message);
    }
    return opened.result;
}

// False also for a store that is locked or read-only; getters and setters work all the same.
bool PreferenceStore::isOpen() const {
    return file_ != nullptr;
}

bool PreferenceStore::hasKey(const std::string& key) const {
    // Looks at the key alone, whatever its type, so a getter of another type can still return its
    // default.
    return values_.contains(key);
}

std::int32_t PreferenceStore::getInt(const std::string& key, std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // No conversion between types: a key set as the float 3.0 gives the default here, not 3.
    // getFloat() and getString() follow the same rule.
    const auto* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::getFloat(const std::string& key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

std::optional<PrefValue> PreferenceStore::get(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void PreferenceStore::setInt(const std::string& key, std::int32_t value) {
    storeValue(values_, dirty_, key, value);
}

void PreferenceStore::setFloat(const std::string& key, float value) {
    storeValue(values_, dirty_, key, value);
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
    storeValue(values_, dirty_, key, value);
}

void PreferenceStore::set(const std::string& key, const PrefValue& value) {
    // Calls storeValue() with the type the variant holds, so the check for unchanged values works
    // as in the typed setters.
    std::visit([&](const auto& typed) { storeValue(values_, dirty_, key, typed); }, value);
}

std::vector<PrefEntry> PreferenceStore::entries() const {
    std::vector<PrefEntry> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) result.push_back({key, value});
    return result;
}

void PreferenceStore::setBlob(const std::string& name, PrefBlob bytes) {
    if (auto it = blobs_.find(name); it != blobs_.end() && it->second == bytes) return;
    // The queue takes a copy first; the move in the next line empties `bytes`, so the order
    // matters.
    dirtyBlobs_.insert_or_assign(name, bytes);
    blobs_.insert_or_assign(name, std::move(bytes));
}

// The pointer refers to the store's own copy: setting that name again changes what it shows, and
// open() invalidates it. Null when there is no such blob.
const PrefBlob* PreferenceStore::getBlob(const std::string& name) const {
    auto it = blobs_.find(name);
    return it == blobs_.end() ? nullptr : &it->second;
}

// For the end of each frame: writes the queue without asking for a full sync. flush() is for
// moments when the data must be on disk.
bool PreferenceStore::commitFrame() {
    return commit(false);
}

bool PreferenceStore::flush() {
    return commit(true);
}

bool PreferenceStore::commit(bool fullSync) {
    if (dirty_.empty() && dirtyBlobs_.empty()) {
        if (fullSync && file_) file_->checkpoint();
        return true;
    }
    if (!file_ && reopen_ && !reopen(fullSync)) return false;  // kept until the disk has room
    if (!file_) {
        // Nowhere to write: the values live in memory for this session.
        dirty_.clear();
        dirtyBlobs_.clear();
        return true;
    }
    try {
        std::error_code ec;
        const fs::space_info space = fs::space(path_.parent_path(), ec);
        file_->setLowOnSpace(!ec && space.available < kLowSpaceBytes);
        std::string error;
        if (!file_->write(dirty_, dirtyBlobs_, fullSync, error)) {
            if (!warnedCommitFailure_) {
                Log::error("Cannot write ", dirty_.size(), " changed preferences to ", path_.string(), ": ",
                           error, "; keeping them and trying again every frame");
                warnedCommitFailure_ = true;
            }
            return false;
        }
    } catch (const std::exception& e) {
        Log::error("Cannot write preferences to ", path_.string(), ": ", e.what());
        return false;
    }
    ++stats_.commits;
    stats_.rowsWritten += dirty_.size() + dirtyBlobs_.size();
    dirty_.clear();
    dirtyBlobs_.clear();
    if (warnedCommitFailure_) {
        Log::info("Preferences are written to ", path_.string(), " again");
        warnedCommitFailure_ = false;
    }
    return true;
}

bool PreferenceStore::reopen(bool now) {
    if (!now && --framesUntilReopen_ > 0) return false;
    framesUntilReopen_ = kReopenFrames;
    std::string owner;
    if (!lock_.owned() &&
        lock_.acquire(withSuffix(path_, kLockSuffix), 0, owner) == StoreLock::Result::HeldElsewhere) {
        return false;
    }
    OpenedFile opened;
    try {
        opened = openFile(dir_, path_, now ? lockWaitMs_ : 0);
    } catch (const std::exception&) {
        return false;
    }
    if (!opened.file) return false;
    file_ = std::move(opened.file);
    reopen_ = false;
    // Whatever the file holds that this session never read stays; what the session changed wins.
    for (auto& [key, value] : opened.values) values_.try_emplace(key, std::move(value));
    for (auto& [name, bytes] : opened.blobs) blobs_.try_emplace(name, std::move(bytes));
    const std::size_t kept = dirty_.size() + dirtyBlobs_.size();
    Log::info("The disk holding ", path_.string(), " has room again: writing the ", kept,
              kept == 1 ? " change" : " changes", " kept in memory");
    return true;
}

PreferenceStore& PreferenceStore::shared() {
    if (PreferenceStore* store = sharedStore.load(std::memory_order_acquire)) return *store;
    // Created on first use and not opened here, so callers always get a working store. Values set
    // in it do not carry over to a store registered later.
    static PreferenceStore memoryStore;
    return memoryStore;
}

void PreferenceStore::setShared(PreferenceStore* store) {
    // Pairs with the acquire in shared(): a thread that sees the pointer also sees the store as it
    // was set up before this call. The caller keeps ownership.
    sharedStore.store(store, std::memory_order_release);
}

fs::path PreferenceStore::defaultDataDir() {
    // Per the XDG rules a relative XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "motostunt";
    }
    fs::path home;
    // An unset or empty HOME falls through to the user database, and failing that to the current
    // folder. HOME=/home/rider gives /home/rider/.local/share/motostunt.
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    } else {
        home = ".";
    }
    return home / ".local" / "share" / "motostunt";
}

}  // namespace moto
