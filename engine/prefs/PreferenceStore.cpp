#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMemoryPath = ":memory:";

// Written into the SQLite header of every store we create ("ZLVR"), so a file of another
// program is told apart from ours even when it happens to have a table of the same name.
constexpr int kApplicationId = 0x5A4C5652;
// Schema version, kept in the header's user_version; a later schema would migrate from it.
constexpr int kSchemaVersion = 1;
// How long opening waits for a lock held by another program (a backup, an editor) before the
// game plays on without the file; bounded, because the game thread is the one waiting.
constexpr int kOpenBusyTimeoutMs = 2000;
// How long a write waits for such a lock before it counts as failed. Short, for the same reason.
constexpr int kWriteBusyTimeoutMs = 250;

constexpr int kIntKind = 0;
constexpr int kTextKind = 1;

// One row a key. The checks keep every row readable as exactly one of the two kinds.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL CHECK (typeof(key) = 'text'), "
    "kind INTEGER NOT NULL CHECK (kind IN (0, 1)), "
    "int_value INTEGER CHECK ((kind = 0) = (typeof(int_value) = 'integer') "
    "AND (int_value IS NULL OR int_value BETWEEN -2147483648 AND 2147483647)), "
    "text_value TEXT CHECK ((kind = 1) = (typeof(text_value) = 'text')))";

struct ColumnShape {
    std::string_view name;
    std::string_view type;
    int primaryKey;
};
constexpr ColumnShape kColumns[] = {
    {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"int_value", "INTEGER", 0}, {"text_value", "TEXT", 0}};

constexpr const char* kWriteSql =
    "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)";

// The result code used for a file that SQLite reads well but that holds no store of ours.
constexpr int kNotAStore = -1;

// An SQLite failure with the result code it came with, so that Open can tell a damaged file
// (moved aside) from one it cannot use right now (kept as it is).
class StoreError : public std::runtime_error {
public:
    StoreError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

    // True when the file's bytes are bad: SQLite calls them corrupt or no database (after its
    // own recovery of a journal or log), or they hold no store of ours. Locks, a full disk,
    // I/O errors and missing permissions say nothing about the bytes.
    bool IsDamage() const {
        int primary = code_ & 0xff;
        return code_ == kNotAStore || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    }
    bool IsReadOnly() const { return (code_ & 0xff) == SQLITE_READONLY; }
    // True for a condition that may pass while the game runs: a lock, a full disk, an I/O error.
    bool MayPass() const {
        int primary = code_ & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_FULL || primary == SQLITE_IOERR;
    }

private:
    int code_;
};

StoreError ErrorOf(sqlite3* db) {
    return StoreError(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) throw ErrorOf(db);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Steps to the next row; returns false when done and throws on an error.
    bool Next() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw ErrorOf(sqlite3_db_handle(stmt_));
    }
    sqlite3_stmt* get() const { return stmt_; }

    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw ErrorOf(db);
}

sqlite3_int64 QueryInt(sqlite3* db, const char* sql) {
    Statement statement(db, sql);
    return statement.Next() ? sqlite3_column_int64(statement.get(), 0) : 0;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

// Keeps an error line one line even when SQLite's message or a key holds line breaks.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// True for a regular file itself, not a link to one: the only kind of thing ever renamed.
bool IsPlainFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

std::string KindName(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory: return "a directory";
        case fs::file_type::character: return "a character device";
        case fs::file_type::block: return "a block device";
        case fs::file_type::fifo: return "a named pipe";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::not_found: return "nothing";
        default: return "not a file";
    }
}

// The store is a regular file, or a link to one, or nothing yet. Anything else (a device, a
// pipe, a folder) is refused before SQLite opens it, so it is neither written nor renamed.
void RequireRegularFileOrNothing(const std::string& path) {
    std::error_code ec;
    fs::file_status link = fs::symlink_status(path, ec);
    if (!fs::exists(link)) return;
    fs::file_status target = fs::status(path, ec);
    if (fs::is_regular_file(target)) return;
    std::string kind = KindName(target.type());
    if (fs::is_symlink(link)) kind = "a symbolic link to " + kind;
    throw std::runtime_error("prefs: cannot use " + path + " as a preference store: it is " + kind +
                             ", not a regular file");
}

// True when this process may write both the file (if it exists) and the folder that holds its
// side files; false on a read-only file system or without the permissions.
bool Writable(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (access(folder.c_str(), W_OK) != 0) return false;
    return !PathExists(path) || access(path.c_str(), W_OK) == 0;
}

// Returns "1 saved value" or "<n> saved values".
std::string CountOf(size_t count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}

using Rows = std::map<std::string, std::variant<int, std::string>, std::less<>>;

// Checks that the open file holds our schema and reads every row; returns false for a
// database without tables, which becomes a store when initialised. Only reads happen here, so
// a file that fails a check keeps its bytes (and so does its -wal, as closing it skips the
// checkpoint); SQLite may only rebuild the -shm index of the log.
bool ReadRows(sqlite3* db, Rows& rows) {
    std::vector<std::string> tables;
    {
        Statement list(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        while (list.Next()) tables.push_back(list.Text(0));
    }
    sqlite3_int64 applicationId = QueryInt(db, "PRAGMA application_id");
    auto notAStore = [](const std::string& why) { return StoreError(kNotAStore, why); };
    if (tables.empty()) {
        if (applicationId != 0 && applicationId != kApplicationId) {
            throw notAStore("unexpected application id " + std::to_string(applicationId));
        }
        return false;
    }
    for (const std::string& table : tables) {
        if (table != "prefs") throw notAStore("unexpected table '" + table + "'");
    }
    if (applicationId != kApplicationId) throw notAStore("unexpected application id " + std::to_string(applicationId));
    sqlite3_int64 version = QueryInt(db, "PRAGMA user_version");
    if (version != kSchemaVersion) throw notAStore("unknown schema version " + std::to_string(version));

    {
        Statement columns(db, "PRAGMA table_info(prefs)");
        size_t count = 0;
        while (columns.Next()) {
            bool matches = count < std::size(kColumns) && columns.Text(1) == kColumns[count].name &&
                           SameNoCase(columns.Text(2), kColumns[count].type) &&
                           sqlite3_column_int(columns.get(), 5) == kColumns[count].primaryKey;
            if (!matches) throw notAStore("the prefs table has unexpected columns");
            ++count;
        }
        if (count != std::size(kColumns)) throw notAStore("the prefs table has unexpected columns");
    }
    {
        // A damaged page or index would otherwise only show when a later write touches it.
        Statement check(db, "PRAGMA quick_check(1)");
        std::string verdict = check.Next() ? check.Text(0) : "no result";
        if (verdict != "ok") throw StoreError(SQLITE_CORRUPT, "integrity check: " + verdict);
    }

    Statement select(db, "SELECT key, kind, int_value, text_value FROM prefs");
    while (select.Next()) {
        sqlite3_stmt* row = select.get();
        std::string key = select.Text(0);
        int kind = sqlite3_column_int(row, 1);
        bool wellFormed = sqlite3_column_type(row, 0) == SQLITE_TEXT;
        std::variant<int, std::string> value;
        if (kind == kIntKind && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(row, 2);
            wellFormed = wellFormed && number >= INT32_MIN && number <= INT32_MAX;
            value = static_cast<int>(number);
        } else if (kind == kTextKind && sqlite3_column_type(row, 3) == SQLITE_TEXT) {
            value = select.Text(3);
        } else {
            wellFormed = false;
        }
        if (!wellFormed) throw notAStore("malformed row for key '" + key + "'");
        rows.insert_or_assign(std::move(key), std::move(value));
    }
    return true;
}

// One open connection to the store file, with its prepared write.
class Connection {
public:
    // Opens path (creating it when missing), reads its rows into rows and makes it a store;
    // throws StoreError, leaving the file's bytes and its -wal as they were.
    Connection(const std::string& path, int busyTimeoutMs, Rows& rows) {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            StoreError error = db_ ? ErrorOf(db_) : StoreError(rc, "out of memory");
            sqlite3_close_v2(db_);
            throw error;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyTimeoutMs);
        try {
            bool fresh = !ReadRows(db_, rows);
            if (sqlite3_db_readonly(db_, "main") == 1) throw StoreError(SQLITE_READONLY, "the file is read-only");
            Initialise(fresh);
        } catch (const StoreError&) {
            Close(false);
            throw;
        }
    }
    ~Connection() { Close(true); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return db_; }
    sqlite3_stmt* write() const { return write_; }

private:
    void Initialise(bool fresh) {
        // In WAL mode a commit is complete once its frames are written into the -wal file, which
        // happens before the write returns; synchronous=NORMAL only leaves the fsync for the next
        // checkpoint. A killed process therefore loses nothing that was set (its writes are in the
        // OS's cache and reach the disk anyway); only a power cut or a kernel crash could drop the
        // last few commits, which is a fair price for not waiting on a fsync at every write.
        // (A store in memory answers "memory" and keeps that mode.)
        Exec(db_, "PRAGMA journal_mode = WAL");
        Exec(db_, "PRAGMA synchronous = NORMAL");
        if (fresh) {
            Exec(db_, "BEGIN IMMEDIATE");
            try {
                Exec(db_, kCreateTable);
                Exec(db_, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
                Exec(db_, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
                Exec(db_, "COMMIT");
            } catch (const StoreError&) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
        if (sqlite3_prepare_v3(db_, kWriteSql, -1, SQLITE_PREPARE_PERSISTENT, &write_, nullptr) != SQLITE_OK) {
            throw ErrorOf(db_);
        }
    }

    // A connection that failed closes without a checkpoint, so the file is left as it was found.
    void Close(bool checkpoint) {
        sqlite3_finalize(write_);
        write_ = nullptr;
        if (!db_) return;
        if (!checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
};

// Returns the "file:" address of path for sqlite3_open_v2 with SQLITE_OPEN_URI, with query.
std::string FileUri(const std::string& path, std::string_view query) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri.push_back(static_cast<char>(c));
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return uri + "?" + std::string(query);
}

// True when the main file alone holds every committed value and no writer is changing it in
// place: no write-ahead log with content and no rollback journal lie beside it.
bool MainFileIsWhole(const std::string& path) {
    auto absentOrEmpty = [](const std::string& side) {
        std::error_code ec;
        return !PathExists(side) || (IsPlainFile(side) && fs::file_size(side, ec) == 0 && !ec);
    };
    return absentOrEmpty(path + "-wal") && absentOrEmpty(path + "-journal");
}

// Reads the rows of a store that cannot be opened for writing, without writing anything;
// returns false when nothing could be read. Reading a store in write-ahead-log mode needs its
// -shm index, which a full disk or a read-only folder may not let SQLite make, and any read
// waits for a program holding the file locked; then, if the main file is whole, it is read as
// an unchanging one, which needs neither the index nor a lock.
bool ReadSnapshot(const std::string& path, Rows& rows) {
    std::vector<std::string> addresses = {FileUri(path, "mode=ro")};
    if (MainFileIsWhole(path)) addresses.push_back(FileUri(path, "mode=ro&immutable=1"));
    for (const std::string& address : addresses) {
        sqlite3* db = nullptr;
        bool read = false;
        if (sqlite3_open_v2(address.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            try {
                Rows snapshot;
                ReadRows(db, snapshot);
                rows = std::move(snapshot);
                read = true;
            } catch (const StoreError&) {
            }
        }
        sqlite3_close_v2(db);
        if (read) return true;
    }
    return false;
}

// The advisory lock of one running copy of the game on a store path. The kernel drops it
// when the process ends, however it ends, so a crash never leaves the store claimed.
class InstanceLock {
public:
    // Tries to take the lock; Taken() says whether another holder was found. A lock file that
    // cannot be made (a read-only folder) claims nothing: the store could not be written anyway.
    explicit InstanceLock(const std::string& storePath) {
        std::string lockPath = storePath + ".lock";
        fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd_ < 0) return;
        if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            heldElsewhere_ = errno == EWOULDBLOCK;
            close(fd_);
            fd_ = -1;
        }
    }
    ~InstanceLock() {
        if (fd_ >= 0) close(fd_);
    }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool HeldElsewhere() const { return heldElsewhere_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

}  // namespace

struct PreferenceStore::Impl {
    std::string path;
    std::unique_ptr<InstanceLock> lock;
    // Null while the file could not be opened; every write tries again.
    std::unique_ptr<Connection> connection;
    Rows mirror;
    // Keys whose value in the mirror the file does not hold yet.
    std::set<std::string, std::less<>> unsaved;
    // False when the file is read-only or another copy of the game has it: nothing is written.
    bool saving = true;
    // True from the error line that saving failed to the info line that it works again.
    bool failing = false;
    // True while the run plays on from empty values because the existing file could not be read
    // at all: what this run wrote was decided without the saved progress, so once the file opens
    // the values it holds stand, and only keys it lacks are written.
    bool blind = false;
    // How many of this run's changes gave way to saved values when a blind run reached the file.
    size_t overruled = 0;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl();

    // Opens the file and takes in its rows, except for keys that hold unsaved values.
    void Connect(int busyTimeoutMs);
    // Plays on without the file after it failed to open, with what could be read of it.
    void RunWithoutFile(const StoreError& why, bool existed);

    template <typename T>
    void Put(std::string_view key, T value);
    // Writes every unsaved value, in one transaction; returns false when the file refused.
    bool SaveUnsaved();
    bool WriteRow(const std::string& key, const std::variant<int, std::string>& value);
};

PreferenceStore::Impl::~Impl() {
    if (!saving || unsaved.empty()) return;
    // The last write may have met a lock or a full disk that is gone by now.
    if (!connection) {
        try {
            Connect(kWriteBusyTimeoutMs);
        } catch (const StoreError&) {
        }
    } else {
        sqlite3_busy_timeout(connection->db(), kWriteBusyTimeoutMs);
    }
    if (connection && SaveUnsaved()) return;
    Log::Error("prefs: " + CountOf(unsaved.size(), "changed value") + " could not be saved to " + path +
               " before the store closed");
}

void PreferenceStore::Impl::Connect(int busyTimeoutMs) {
    Rows rows;
    auto opened = std::make_unique<Connection>(path, busyTimeoutMs, rows);
    for (auto& [key, value] : rows) {
        if (blind && unsaved.erase(key) > 0) ++overruled;
        if (!unsaved.contains(key)) mirror.insert_or_assign(key, std::move(value));
    }
    blind = false;
    connection = std::move(opened);
}

void PreferenceStore::Impl::RunWithoutFile(const StoreError& why, bool existed) {
    bool readOnly = why.IsReadOnly() || !Writable(path);
    bool unread = existed && !ReadSnapshot(path, mirror);
    std::string values = CountOf(mirror.size(), "saved value");
    if (readOnly) {
        saving = false;
        std::string held = unread ? "without its saved values, which cannot be read either"
                                  : "with the " + values + " it holds";
        Log::Error(OneLine("prefs: " + path + " cannot be written (" + why.what() + "); playing on " + held +
                           ", but nothing will be saved this run"));
        return;
    }
    failing = true;
    blind = unread;
    if (unread) {
        Log::Error(OneLine("prefs: cannot open " + path + " (" + why.what() +
                           "); its saved values cannot be read and are kept as they are; playing on without them, "
                           "and once the file opens its saved values stand and only new keys are saved"));
        return;
    }
    Log::Error(OneLine("prefs: cannot open " + path + " for saving (" + why.what() + "); playing on with the " +
                       values + " that could be read, and saving again once the file can be written"));
}

template <typename T>
void PreferenceStore::Impl::Put(std::string_view key, T value) {
    using Stored = std::conditional_t<std::is_same_v<T, int>, int, std::string>;
    auto it = mirror.find(key);
    if (it != mirror.end()) {
        // Games write the same value every frame; one already in the file is not written again.
        const auto* current = std::get_if<Stored>(&it->second);
        if (current && *current == value && !unsaved.contains(key)) return;
        it->second = Stored(value);
    } else {
        it = mirror.emplace(std::string(key), Stored(value)).first;
    }
    unsaved.insert(it->first);
    if (!saving) return;

    // While saving fails, a try does not wait for locks: the game thread must not stall.
    int busyTimeoutMs = failing ? 0 : kWriteBusyTimeoutMs;
    bool saved = false;
    if (!connection) {
        try {
            Connect(busyTimeoutMs);
        } catch (const StoreError&) {
        }
    }
    if (connection) {
        sqlite3_busy_timeout(connection->db(), busyTimeoutMs);
        saved = SaveUnsaved();
    }
    if (saved && failing) {
        failing = false;
        std::string kept = overruled == 0 ? std::string()
                                          : " (" + CountOf(overruled, "change") +
                                                " of this run gave way to the values saved before it)";
        overruled = 0;
        Log::Info("prefs: saving to " + path + " works again; every value is saved" + kept);
    } else if (!saved && !failing) {
        failing = true;
        std::string why = connection ? sqlite3_errmsg(connection->db()) : "the file cannot be opened";
        Log::Error(OneLine("prefs: cannot save '" + it->first + "' to " + path + " (" + why +
                           "); every change is kept for this run and saved once writing works again"));
    }
}

bool PreferenceStore::Impl::SaveUnsaved() {
    sqlite3* db = connection->db();
    // A single value is its own transaction; several are written together or not at all.
    bool several = unsaved.size() > 1;
    bool ok = !several || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto key = unsaved.begin(); ok && key != unsaved.end(); ++key) {
        auto value = mirror.find(*key);
        ok = value != mirror.end() && WriteRow(value->first, value->second);
    }
    if (ok && several) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Some I/O errors leave the transaction open; end it so the next write starts clean.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (ok) unsaved.clear();
    return ok;
}

bool PreferenceStore::Impl::WriteRow(const std::string& key, const std::variant<int, std::string>& value) {
    sqlite3_stmt* write = connection->write();
    // The bound texts are the mirror's own strings, which outlive the statement's use of them.
    sqlite3_bind_text64(write, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(write, 2, kIntKind);
        sqlite3_bind_int(write, 3, *number);
        sqlite3_bind_null(write, 4);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int(write, 2, kTextKind);
        sqlite3_bind_null(write, 3);
        sqlite3_bind_text64(write, 4, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    // Outside an explicit transaction the statement is its own transaction, committed here.
    bool ok = sqlite3_step(write) == SQLITE_DONE;
    sqlite3_reset(write);
    sqlite3_clear_bindings(write);
    return ok;
}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferenceStore::~PreferenceStore() = default;

namespace {

// Moves a damaged store and its side files aside under the first number free for all of them,
// so that the aside set can still be opened and examined as a database; returns the new name.
std::string MoveAside(const std::string& path, const StoreError& damage) {
    auto refuse = [&](const std::string& why) {
        return std::runtime_error("prefs: " + path + " is not a valid preference store (" + damage.what() + ") and " +
                                  why);
    };
    if (!IsPlainFile(path)) throw refuse("is not a plain file, so it is left where it is");
    constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        bool taken = PathExists(aside);
        for (const char* suffix : kSideSuffixes) taken = taken || PathExists(aside + suffix);
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) throw refuse("moving it aside failed: " + ec.message());
    for (const char* suffix : kSideSuffixes) {
        std::string side = path + suffix;
        if (!IsPlainFile(side)) continue;
        fs::rename(side, aside + suffix, ec);
        // A side file left behind would be read as part of the fresh store.
        if (ec) fs::remove(side, ec);
    }
    return aside;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (path == kMemoryPath) {
        try {
            impl->Connect(0);
        } catch (const StoreError& error) {
            throw std::runtime_error(std::string("prefs: cannot create a store in memory (") + error.what() + ")");
        }
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
    }

    RequireRegularFileOrNothing(path);
    bool existed = PathExists(path);
    if (!existed) {
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        // A failure here shows as SQLite's own error when it cannot create the file.
        if (!parent.empty()) fs::create_directories(parent, ec);
    }

    impl->lock = std::make_unique<InstanceLock>(path);
    if (impl->lock->HeldElsewhere()) {
        // The other copy saves its progress as it plays; this one must not write over it.
        impl->saving = false;
        ReadSnapshot(path, impl->mirror);
        Log::Error("prefs: " + path + " is in use by another running copy of the game; playing on with the " +
                   CountOf(impl->mirror.size(), "saved value") + " it holds, but this copy saves nothing");
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
    }

    auto cannotCreate = [&path](std::string_view why) {
        return std::runtime_error("prefs: cannot create a preference store at " + path + " (" + std::string(why) + ")");
    };
    try {
        impl->Connect(kOpenBusyTimeoutMs);
    } catch (const StoreError& error) {
        if (error.IsDamage()) {
            std::string aside = MoveAside(path, error);
            Log::Error(OneLine("prefs: " + path + " is not a valid preference store (" + error.what() +
                               "); moved aside to " + aside));
            try {
                impl->Connect(kOpenBusyTimeoutMs);
            } catch (const StoreError& again) {
                if (again.IsDamage()) throw cannotCreate(again.what());
                impl->RunWithoutFile(again, false);
            }
        } else if (!existed && Writable(path) && !error.MayPass()) {
            // Nothing was saved yet, and the place cannot hold a store at all.
            throw cannotCreate(error.what());
        } else {
            impl->RunWithoutFile(error, existed);
        }
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = impl_->mirror.find(key);
    if (it == impl_->mirror.end()) return defaultValue;
    const int* number = std::get_if<int>(&it->second);
    return number ? *number : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value) { impl_->Put(key, value); }

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = impl_->mirror.find(key);
    if (it != impl_->mirror.end()) {
        if (const std::string* text = std::get_if<std::string>(&it->second)) return *text;
    }
    return std::string(defaultValue);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { impl_->Put(key, value); }

bool PreferenceStore::HasKey(std::string_view key) const { return impl_->mirror.contains(key); }

std::vector<PreferenceStore::Entry> PreferenceStore::All() const {
    // std::string orders its bytes as unsigned char, which is the byte order promised here.
    std::vector<Entry> entries;
    entries.reserve(impl_->mirror.size());
    for (const auto& [key, value] : impl_->mirror) {
        Entry entry;
        entry.key = key;
        if (const int* number = std::get_if<int>(&value)) {
            entry.intValue = *number;
        } else {
            entry.isText = true;
            entry.textValue = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

const std::string& PreferenceStore::Path() const { return impl_->path; }

}  // namespace engine
