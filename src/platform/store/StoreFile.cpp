// The SQLite file behind the preference store: checking, migrating, loading and writing its rows.
#include "platform/store/StoreFile.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace moto {
namespace {

struct Migration {
    const char* name;
    const char* sql;
};

// Append-only: a shipped migration is never edited, reordered or removed; new ones go at the end.
constexpr std::array kMigrations{
    Migration{"create-prefs",
              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID"},
    Migration{"create-blobs",
              "CREATE TABLE blobs (name TEXT PRIMARY KEY NOT NULL, data BLOB NOT NULL) WITHOUT ROWID"},
};

// Marks the file as ours ('MOTO'), so another program's database is never taken for a store.
constexpr int kApplicationId = 0x4D4F544F;
constexpr const char* kSetApplicationId = "PRAGMA application_id = 1297044559";
static_assert(kApplicationId == 1297044559);

constexpr const char* kCreateMigrationTable =
    "CREATE TABLE migrations (name TEXT PRIMARY KEY NOT NULL,"
    " applied_at TEXT NOT NULL DEFAULT (datetime('now'))) WITHOUT ROWID";

// When the log starts over its file is cut back to this; on a nearly full disk to nothing, so that
// it never keeps room the database may need to grow into when the log is copied there.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit = 262144";
constexpr const char* kLowSpaceJournalSizeLimit = "PRAGMA journal_size_limit = 0";
constexpr int kAutoCheckpointPages = 64;
// On a nearly full disk: each checkpoint costs a sync, but the log leaves the database room to grow.
constexpr int kLowSpaceCheckpointPages = 8;

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) {
        rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::string describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    const char* message = db ? sqlite3_errmsg(db) : nullptr;
    if (message && text != message) text += std::string(" (") + message + ")";
    return text;
}

StoreFile::Outcome classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreFile::Outcome::Locked;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return StoreFile::Outcome::NotAStore;
        default:
            return StoreFile::Outcome::Failed;
    }
}

int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_STATIC: every caller steps the statement before the text goes away.
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// Runs the migrations this file lacks, in order; the caller holds the transaction.
int migrate(sqlite3* db) {
    std::set<std::string, std::less<>> applied;
    {
        Statement select(db, "SELECT name FROM migrations");
        if (select.prepareCode() != SQLITE_OK) return select.prepareCode();
        int rc;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) applied.insert(columnText(select.get(), 0));
        if (rc != SQLITE_DONE) return rc;
    }
    Statement record(db, "INSERT INTO migrations (name) VALUES (?1)");
    if (record.prepareCode() != SQLITE_OK) return record.prepareCode();
    for (const Migration& migration : kMigrations) {
        if (applied.contains(std::string_view(migration.name))) continue;
        if (int rc = exec(db, migration.sql); rc != SQLITE_OK) return rc;
        bindText(record.get(), 1, migration.name);
        if (int rc = sqlite3_step(record.get()); rc != SQLITE_DONE) return rc;
        sqlite3_reset(record.get());
    }

    Statement version(db, "PRAGMA user_version");
    if (version.prepareCode() != SQLITE_OK) return version.prepareCode();
    if (int rc = sqlite3_step(version.get()); rc != SQLITE_ROW) return rc;
    // A newer build may have gone further; its version stays.
    if (sqlite3_column_int(version.get(), 0) >= static_cast<int>(kMigrations.size())) return SQLITE_OK;
    // PRAGMA takes no bound parameters; the number is the length of our own list.
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(kMigrations.size());
    return exec(db, setVersion.c_str());
}

// One row as a value, or nothing for a type or storage class this build does not understand.
std::optional<PrefValue> readRow(sqlite3_stmt* stmt) {
    const std::string type = columnText(stmt, 1);
    const int storage = sqlite3_column_type(stmt, 2);
    if (type == kIntType && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return PrefValue(static_cast<std::int32_t>(value));
    }
    if (type == kFloatType) {
        // SQLite stores a NaN as NULL.
        if (storage == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
            return PrefValue(static_cast<float>(sqlite3_column_double(stmt, 2)));
        }
        return std::nullopt;
    }
    if (type == kStringType && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        return PrefValue(columnText(stmt, 2));
    }
    return std::nullopt;
}

StoreFile::Opened outcome(StoreFile::Outcome code, std::string reason) {
    StoreFile::Opened result;
    result.outcome = code;
    result.reason = std::move(reason);
    return result;
}

// Reads every row in one snapshot; a read error from a damaged page is reported like any other.
int loadRows(sqlite3* db, StoreFile::Opened& out) {
    Statement select(db, "SELECT key, type, value FROM prefs");
    if (select.prepareCode() != SQLITE_OK) return select.prepareCode();
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (std::optional<PrefValue> value = readRow(select.get())) {
            out.values.insert_or_assign(columnText(select.get(), 0), std::move(*value));
        } else {
            ++out.skippedRows;
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A path as an SQLite file URI, so that query parameters can follow it.
std::string fileUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : path.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri;
}

// The rows that can still be read from a damaged file: from the first key on until the damage,
// then from the last key back to it. Rows on damaged pages are lost; the others are the player's.
void salvageRows(sqlite3* db, PrefMap& out) {
    out.clear();
    for (const char* sql : {"SELECT key, type, value FROM prefs ORDER BY key ASC",
                            "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
        Statement select(db, sql);
        if (select.prepareCode() != SQLITE_OK) return;
        while (sqlite3_step(select.get()) == SQLITE_ROW) {
            if (std::optional<PrefValue> value = readRow(select.get())) {
                out.emplace(columnText(select.get(), 0), std::move(*value));
            }
        }
    }
}

int loadBlobs(sqlite3* db, StoreFile::Opened& out) {
    Statement select(db, "SELECT name, data FROM blobs");
    if (select.prepareCode() != SQLITE_OK) return select.prepareCode();
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(select.get(), 1));
        const int size = sqlite3_column_bytes(select.get(), 1);
        PrefBlob bytes;
        if (data && size > 0) bytes.assign(data, data + size);
        out.blobs.insert_or_assign(columnText(select.get(), 0), std::move(bytes));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

StoreFile::StoreFile(sqlite3* db, int lockWaitMs) : db_(db), lockWaitMs_(lockWaitMs) {}

StoreFile::~StoreFile() {
    sqlite3_finalize(begin_);
    sqlite3_finalize(commit_);
    sqlite3_finalize(rollback_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(upsertBlob_);
    sqlite3_close(db_);
}

bool StoreFile::create(const std::filesystem::path& path, std::string& error, bool* noSpace) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    // The finished file is linked into place next, so it must be on disk first.
    if (rc == SQLITE_OK) rc = exec(raw, "PRAGMA synchronous = FULL");
    if (rc == SQLITE_OK) rc = exec(raw, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = exec(raw, kSetApplicationId);
    if (rc == SQLITE_OK) rc = exec(raw, kCreateMigrationTable);
    if (rc == SQLITE_OK) rc = migrate(raw);
    if (rc == SQLITE_OK) rc = exec(raw, "COMMIT");
    if (rc != SQLITE_OK) {
        error = "cannot create " + path.string() + ": " + describe(raw, rc);
        if (noSpace) *noSpace = (rc & 0xff) == SQLITE_FULL || (raw && sqlite3_system_errno(raw) == ENOSPC);
        return false;
    }
    if (rc = sqlite3_close(db.release()); rc != SQLITE_OK) {
        error = "cannot close " + path.string() + ": " + sqlite3_errstr(rc);
        return false;
    }
    return true;
}

StoreFile::Opened StoreFile::open(const std::filesystem::path& path, int lockWaitMs) {
    Opened opened = openAs(path, lockWaitMs, Access::Write);
    if (opened.outcome != Outcome::ReadOnly) return opened;
    // A read-only file, or a folder where the -wal and -shm cannot be made: its values can still be read.
    Opened read = readCopy(path, lockWaitMs);
    if (read.outcome == Outcome::ReadOnly) read.reason = opened.reason;
    return read;
}

StoreFile::Opened StoreFile::readCopy(const std::filesystem::path& path, int lockWaitMs) {
    Opened read = openAs(path, lockWaitMs, Access::Read);
    if (read.outcome == Outcome::Failed || read.outcome == Outcome::Locked) {
        read = openAs(path, lockWaitMs, Access::ReadUnchanging);
    }
    if (read.outcome == Outcome::Ok) {
        read.outcome = Outcome::ReadOnly;
        read.file.reset();
    }
    return read;
}

StoreFile::Opened StoreFile::openAs(const std::filesystem::path& path, int lockWaitMs, Access access) {
    sqlite3* raw = nullptr;
    int openCode = SQLITE_OK;
    if (access == Access::Write) {
        openCode =
            sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE, nullptr);
    } else {
        // Unchanging: no -shm is made or read, which a read-only folder cannot hold; only used
        // when there is no -wal whose commits it would miss.
        const bool unchanging = access == Access::ReadUnchanging;
        const std::string uri = fileUri(path) + (unchanging ? "?immutable=1" : "");
        std::error_code ec;
        const std::uintmax_t walSize = std::filesystem::file_size(std::filesystem::path(path.string() + "-wal"), ec);
        if (unchanging && !ec && walSize > 0) {
            return outcome(Outcome::Failed, "its -wal cannot be read without a -shm");
        }
        openCode = sqlite3_open_v2(uri.c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE, nullptr);
    }
    // Owns the handle from here on, also when the open failed.
    std::unique_ptr<StoreFile> file(new StoreFile(raw, lockWaitMs));
    auto failure = [raw](int rc) {
        Opened result = outcome(classify(rc), describe(raw, rc));
        result.noSpace = (rc & 0xff) == SQLITE_FULL || sqlite3_system_errno(raw) == ENOSPC;
        return result;
    };
    if (openCode != SQLITE_OK) return failure(openCode);
    const bool writing = access == Access::Write;
    if (writing && sqlite3_db_readonly(raw, "main") == 1) {
        return outcome(Outcome::ReadOnly, "the file is read-only");
    }
    file->setBusyWait(lockWaitMs);

    // Closing a WAL database checkpoints and deletes its -wal; a file that turns out not to be ours
    // must be moved aside exactly as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The write lock is taken up front: a store that another process is writing is reported as
    // locked rather than opened and then failing every frame.
    if (int rc = exec(raw, writing ? "BEGIN IMMEDIATE" : "BEGIN"); rc != SQLITE_OK) {
        if (classify(rc) == Outcome::Locked) {
            return outcome(Outcome::Locked, "another process is using the store");
        }
        if ((rc & 0xff) == SQLITE_READONLY) return outcome(Outcome::ReadOnly, "its folder is read-only");
        return failure(rc);
    }

    {
        Statement appId(raw, "PRAGMA application_id");
        if (appId.prepareCode() != SQLITE_OK) return failure(appId.prepareCode());
        if (int rc = sqlite3_step(appId.get()); rc != SQLITE_ROW) return failure(rc);
        if (sqlite3_column_int(appId.get(), 0) != kApplicationId) {
            return outcome(Outcome::NotAStore, "it is an SQLite database of another program");
        }
    }
    // From here on the file is ours: when it turns out damaged, what can still be read is kept.
    const auto damaged = [raw](StoreFile::Opened result) {
        if (result.outcome == Outcome::NotAStore) salvageRows(raw, result.values);
        return result;
    };
    const auto damagedBy = [&](int rc) { return damaged(failure(rc)); };
    {
        Statement table(raw, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?1");
        if (table.prepareCode() != SQLITE_OK) return damagedBy(table.prepareCode());
        bindText(table.get(), 1, "migrations");
        if (int rc = sqlite3_step(table.get()); rc != SQLITE_ROW) return damagedBy(rc);
        if (sqlite3_column_int(table.get(), 0) != 1) {
            return damaged(outcome(Outcome::NotAStore, "it has no migrations table"));
        }
    }
    {
        Statement check(raw, "PRAGMA quick_check");
        if (check.prepareCode() != SQLITE_OK) return damagedBy(check.prepareCode());
        if (int rc = sqlite3_step(check.get()); rc != SQLITE_ROW) return damagedBy(rc);
        std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") {
            // The report spans lines; the store's message is one log line.
            for (char& c : verdict) c = c == '\n' ? ' ' : c;
            return damaged(outcome(Outcome::NotAStore, "quick_check found damage: " + verdict));
        }
    }
    // A file that cannot be written is read as it is; its migrations wait for a writable start.
    if (int rc = writing ? migrate(raw) : SQLITE_OK; rc != SQLITE_OK) {
        // Our file, so it is left in place for a build whose migrations work.
        return outcome(Outcome::Failed, "a schema migration failed: " + describe(raw, rc));
    }

    Opened result;
    if (int rc = loadRows(raw, result); rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_ERROR) return outcome(Outcome::NotAStore, "it has no usable prefs table");
        return damagedBy(rc);
    }
    if (int rc = loadBlobs(raw, result); rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_ERROR) return outcome(Outcome::NotAStore, "it has no usable blobs table");
        return failure(rc);
    }
    if (int rc = exec(raw, "COMMIT"); rc != SQLITE_OK) return failure(rc);
    if (!writing) {
        result.outcome = Outcome::Ok;
        return result;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // WAL keeps the file whole when the process dies mid-commit, and NORMAL skips the fsync of every
    // frame's commit; only a power cut can lose the last commits, never damage the file.
    {
        Statement wal(raw, "PRAGMA journal_mode = WAL");
        if (wal.prepareCode() != SQLITE_OK) return failure(wal.prepareCode());
        if (int rc = sqlite3_step(wal.get()); rc != SQLITE_ROW) return failure(rc);
        if (columnText(wal.get(), 0) != "wal") {
            Log::warn("The preference store ", path.string(), " cannot use WAL; using journal mode ",
                      columnText(wal.get(), 0));
        }
    }
    if (int rc = exec(raw, "PRAGMA synchronous = NORMAL"); rc != SQLITE_OK) return failure(rc);
    // A small log: checkpointed every 256 KB (32 KB on a nearly full disk) and cut back when it
    // restarts, so it never grows into the free space a nearly full disk has left.
    if (int rc = exec(raw, kJournalSizeLimit); rc != SQLITE_OK) return failure(rc);
    sqlite3_wal_autocheckpoint(raw, kAutoCheckpointPages);
    if (!file->prepareWriteStatements()) return failure(sqlite3_errcode(raw));

    result.outcome = Outcome::Ok;
    result.file = std::move(file);
    return result;
}

bool StoreFile::prepareWriteStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", &begin_) && prepare("COMMIT", &commit_) &&
           prepare("ROLLBACK", &rollback_) &&
           prepare(
               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
               " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
               &upsert_) &&
           prepare(
               "INSERT INTO blobs (name, data) VALUES (?1, ?2)"
               " ON CONFLICT (name) DO UPDATE SET data = excluded.data",
               &upsertBlob_);
}

void StoreFile::setLowOnSpace(bool low) {
    if (low == lowOnSpace_) return;
    lowOnSpace_ = low;
    sqlite3_wal_autocheckpoint(db_, low ? kLowSpaceCheckpointPages : kAutoCheckpointPages);
    exec(db_, low ? kLowSpaceJournalSizeLimit : kJournalSizeLimit);
}

void StoreFile::setBusyWait(int ms) {
    if (ms == busyWaitMs_) return;
    sqlite3_busy_timeout(db_, ms);
    busyWaitMs_ = ms;
}

bool StoreFile::write(const PrefMap& rows, const BlobMap& blobs, bool fullSync, std::string& error) {
    // A frame must not stall on another process's lock; the next frame tries again.
    setBusyWait(fullSync ? lockWaitMs_ : 0);
    if (fullSync) exec(db_, "PRAGMA synchronous = FULL");

    int rc = writeOnce(rows, blobs);
    if (noRoom(rc)) {
        // The log may hold what the database file already has room for: moved there and cut
        // short, it leaves space for this commit.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        rc = writeOnce(rows, blobs);
    }
    if (rc != SQLITE_OK) error = describe(db_, rc);

    if (fullSync) {
        exec(db_, "PRAGMA synchronous = NORMAL");
        if (rc == SQLITE_OK) checkpoint();
    }
    return rc == SQLITE_OK;
}

bool StoreFile::noRoom(int rc) const {
    return (rc & 0xff) == SQLITE_FULL || ((rc & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db_) == ENOSPC);
}

int StoreFile::writeOnce(const PrefMap& rows, const BlobMap& blobs) {
    const auto step = [](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    int rc = step(begin_);
    for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
        const auto& [key, value] = *it;
        bindText(upsert_, 1, key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            bindText(upsert_, 2, kIntType);
            sqlite3_bind_int(upsert_, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            bindText(upsert_, 2, kFloatType);
            sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
        } else {
            bindText(upsert_, 2, kStringType);
            bindText(upsert_, 3, std::get<std::string>(value));
        }
        rc = step(upsert_);
    }
    for (auto it = blobs.begin(); rc == SQLITE_OK && it != blobs.end(); ++it) {
        bindText(upsertBlob_, 1, it->first);
        // An empty blob binds as a zero-length one, never as NULL.
        static const std::uint8_t kNothing = 0;
        sqlite3_bind_blob(upsertBlob_, 2, it->second.empty() ? &kNothing : it->second.data(),
                          static_cast<int>(it->second.size()), SQLITE_STATIC);
        rc = step(upsertBlob_);
    }
    if (rc == SQLITE_OK) rc = step(commit_);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) step(rollback_);
    // The bound texts belong to the caller's map.
    sqlite3_clear_bindings(upsert_);
    sqlite3_clear_bindings(upsertBlob_);
    return rc;
}

void StoreFile::checkpoint() {
    // PASSIVE never waits; it syncs the WAL before copying it into the database.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace moto
