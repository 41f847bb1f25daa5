#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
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
// How long a write waits for a lock held by another program before it counts as failed.
// Short, because the game thread is the one waiting.
constexpr int kBusyTimeoutMs = 250;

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

// Why a file cannot serve as a store; caught by Open, which then moves the file aside.
class InvalidStore : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw InvalidStore(sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Steps to the next row; returns false when done and throws on an error.
    bool Next() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw InvalidStore(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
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
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw InvalidStore(message);
    }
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

}  // namespace

struct PreferenceStore::Impl {
    struct Value {
        std::variant<int, std::string> data;
        // False while the file lacks this value because its last write failed.
        bool saved = true;
    };

    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* write = nullptr;
    std::map<std::string, Value, std::less<>> mirror;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        sqlite3_finalize(write);
        sqlite3_close_v2(db);
    }

    // Opens path and loads it; throws InvalidStore when it is no store of ours.
    static std::unique_ptr<Impl> Load(const std::string& path);

    // Checks that the open file holds our schema and reads every row into the mirror;
    // returns false for a database without tables, which becomes a store when initialised.
    bool ReadExisting();
    void Initialise(bool fresh);

    template <typename T>
    void Put(std::string_view key, T value);
    bool WriteThrough(const std::string& key, const Value& value);
};

std::unique_ptr<PreferenceStore::Impl> PreferenceStore::Impl::Load(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        throw InvalidStore(impl->db ? sqlite3_errmsg(impl->db) : "out of memory");
    }
    sqlite3_busy_timeout(impl->db, kBusyTimeoutMs);
    try {
        bool fresh = !impl->ReadExisting();
        impl->Initialise(fresh);
    } catch (const InvalidStore&) {
        // The file goes aside as it is: closing must not checkpoint a write-ahead log into it.
        sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        throw;
    }
    return impl;
}

bool PreferenceStore::Impl::ReadExisting() {
    // Only reads happen here, so a file that fails a check keeps its bytes, and so does its
    // -wal (closing skips the checkpoint); SQLite may only rebuild the -shm index of the log.
    std::vector<std::string> tables;
    {
        Statement list(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        while (list.Next()) tables.push_back(list.Text(0));
    }
    sqlite3_int64 applicationId = QueryInt(db, "PRAGMA application_id");
    if (tables.empty()) {
        if (applicationId != 0 && applicationId != kApplicationId) {
            throw InvalidStore("unexpected application id " + std::to_string(applicationId));
        }
        return false;
    }
    for (const std::string& table : tables) {
        if (table != "prefs") throw InvalidStore("unexpected table '" + table + "'");
    }
    if (applicationId != kApplicationId) {
        throw InvalidStore("unexpected application id " + std::to_string(applicationId));
    }
    sqlite3_int64 version = QueryInt(db, "PRAGMA user_version");
    if (version != kSchemaVersion) throw InvalidStore("unknown schema version " + std::to_string(version));

    {
        Statement columns(db, "PRAGMA table_info(prefs)");
        size_t count = 0;
        while (columns.Next()) {
            bool matches = count < std::size(kColumns) && columns.Text(1) == kColumns[count].name &&
                           SameNoCase(columns.Text(2), kColumns[count].type) &&
                           sqlite3_column_int(columns.get(), 5) == kColumns[count].primaryKey;
            if (!matches) throw InvalidStore("the prefs table has unexpected columns");
            ++count;
        }
        if (count != std::size(kColumns)) throw InvalidStore("the prefs table has unexpected columns");
    }
    {
        // A damaged page or index would otherwise only show when a later write touches it.
        Statement check(db, "PRAGMA quick_check(1)");
        std::string verdict = check.Next() ? check.Text(0) : "no result";
        if (verdict != "ok") throw InvalidStore("integrity check: " + verdict);
    }

    Statement rows(db, "SELECT key, kind, int_value, text_value FROM prefs");
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        std::string key = rows.Text(0);
        int kind = sqlite3_column_int(row, 1);
        bool wellFormed = sqlite3_column_type(row, 0) == SQLITE_TEXT;
        Value value;
        if (kind == kIntKind && sqlite3_column_type(row, 2) == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(row, 2);
            wellFormed = wellFormed && number >= INT32_MIN && number <= INT32_MAX;
            value.data = static_cast<int>(number);
        } else if (kind == kTextKind && sqlite3_column_type(row, 3) == SQLITE_TEXT) {
            value.data = rows.Text(3);
        } else {
            wellFormed = false;
        }
        if (!wellFormed) throw InvalidStore("malformed row for key '" + key + "'");
        mirror.insert_or_assign(std::move(key), std::move(value));
    }
    return true;
}

void PreferenceStore::Impl::Initialise(bool fresh) {
    // In WAL mode a commit is complete once its frames are written into the -wal file, which
    // happens before the write returns; synchronous=NORMAL only leaves the fsync for the next
    // checkpoint. A killed process therefore loses nothing that was set (its writes are in the
    // OS's cache and reach the disk anyway); only a power cut or a kernel crash could drop the
    // last few commits, which is a fair price for not waiting on a fsync at every write.
    // (A store in memory answers "memory" and keeps that mode.)
    Exec(db, "PRAGMA journal_mode = WAL");
    Exec(db, "PRAGMA synchronous = NORMAL");
    if (fresh) {
        Exec(db, "BEGIN IMMEDIATE");
        try {
            Exec(db, kCreateTable);
            Exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
            Exec(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
            Exec(db, "COMMIT");
        } catch (const InvalidStore&) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    if (sqlite3_prepare_v3(db, kWriteSql, -1, SQLITE_PREPARE_PERSISTENT, &write, nullptr) != SQLITE_OK) {
        throw InvalidStore(sqlite3_errmsg(db));
    }
}

template <typename T>
void PreferenceStore::Impl::Put(std::string_view key, T value) {
    using Stored = std::conditional_t<std::is_same_v<T, int>, int, std::string>;
    auto it = mirror.find(key);
    if (it != mirror.end()) {
        // Games write the same value every frame; one already in the file is not written again.
        const auto* current = std::get_if<Stored>(&it->second.data);
        if (current && *current == value && it->second.saved) return;
        it->second.data = Stored(value);
    } else {
        it = mirror.emplace(std::string(key), Value{Stored(value), true}).first;
    }
    it->second.saved = WriteThrough(it->first, it->second);
}

bool PreferenceStore::Impl::WriteThrough(const std::string& key, const Value& value) {
    // The bound texts are the mirror's own strings, which outlive the statement's use of them.
    sqlite3_bind_text64(write, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value.data)) {
        sqlite3_bind_int(write, 2, kIntKind);
        sqlite3_bind_int(write, 3, *number);
        sqlite3_bind_null(write, 4);
    } else {
        const std::string& text = std::get<std::string>(value.data);
        sqlite3_bind_int(write, 2, kTextKind);
        sqlite3_bind_null(write, 3);
        sqlite3_bind_text64(write, 4, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    // Outside an explicit transaction the statement is its own transaction, committed here.
    int rc = sqlite3_step(write);
    bool ok = rc == SQLITE_DONE;
    if (!ok) {
        Log::Error(OneLine("prefs: could not save '" + key + "' to " + path + " (" + sqlite3_errmsg(db) +
                           "); the value is kept for this run"));
    }
    sqlite3_reset(write);
    sqlite3_clear_bindings(write);
    // Some I/O errors leave the transaction open; end it so the next write starts clean.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    auto cannotCreate = [&path](std::string_view why) {
        return std::runtime_error("prefs: cannot create a preference store at " + path + " (" + std::string(why) + ")");
    };
    bool inMemory = path == kMemoryPath;
    bool existed = !inMemory && PathExists(path);
    if (!inMemory && !existed) {
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        // A failure here shows as SQLite's own error when it cannot create the file.
        if (!parent.empty()) fs::create_directories(parent, ec);
    }

    try {
        return std::unique_ptr<PreferenceStore>(new PreferenceStore(Impl::Load(path)));
    } catch (const InvalidStore& invalid) {
        std::error_code ec;
        if (!existed || fs::is_directory(path, ec)) throw cannotCreate(invalid.what());

        // Move the file and its side files aside under the first number free for all of them,
        // so that the aside set can still be opened and examined as a database.
        constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};
        std::string aside;
        for (int n = 1;; ++n) {
            aside = path + ".corrupt-" + std::to_string(n);
            bool taken = PathExists(aside);
            for (const char* suffix : kSideSuffixes) taken = taken || PathExists(aside + suffix);
            if (!taken) break;
        }
        fs::rename(path, aside, ec);
        if (ec) throw cannotCreate(std::string(invalid.what()) + "; moving it aside failed: " + ec.message());
        for (const char* suffix : kSideSuffixes) {
            std::string side = path + suffix;
            if (!PathExists(side)) continue;
            fs::rename(side, aside + suffix, ec);
            // A side file left behind would be read as part of the fresh store.
            if (ec) fs::remove(side, ec);
        }
        Log::Error(OneLine("prefs: " + path + " is not a valid preference store (" + invalid.what() +
                           "); moved aside to " + aside));

        try {
            return std::unique_ptr<PreferenceStore>(new PreferenceStore(Impl::Load(path)));
        } catch (const InvalidStore& again) {
            throw cannotCreate(again.what());
        }
    }
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = impl_->mirror.find(key);
    if (it == impl_->mirror.end()) return defaultValue;
    const int* number = std::get_if<int>(&it->second.data);
    return number ? *number : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value) { impl_->Put(key, value); }

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = impl_->mirror.find(key);
    if (it != impl_->mirror.end()) {
        if (const std::string* text = std::get_if<std::string>(&it->second.data)) return *text;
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
        if (const int* number = std::get_if<int>(&value.data)) {
            entry.intValue = *number;
        } else {
            entry.isText = true;
            entry.textValue = std::get<std::string>(value.data);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

const std::string& PreferenceStore::Path() const { return impl_->path; }

}  // namespace engine
