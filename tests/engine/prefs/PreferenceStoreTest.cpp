#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include "FaultVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A second connection to a store file, as another program would open it.
class RawDatabase {
public:
    explicit RawDatabase(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
    }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        sqlite3_free(error);
    }
    std::string QueryText(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            if (text) result = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        listener_ = Log::AddListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors_.emplace_back(text);
            lines_.emplace_back(text);
        });
        std::string pattern = (fs::temp_directory_path() / "zelvora-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }

    void TearDown() override {
        Log::RemoveListener(listener_);
        Log::SetStderr(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string PathOf(const std::string& relative) const { return (dir_ / relative).string(); }

    // Returns the lines logged at any level since the last call.
    std::vector<std::string> TakeLines() { return std::exchange(lines_, {}); }

    fs::path dir_;
    std::vector<std::string> errors_;
    std::vector<std::string> lines_;
    int listener_ = 0;
};

struct Value {
    const char* key;
    bool isText;
    int number;
    std::string_view text;
};

// Listed in byte order of the keys, which is the order All() must report.
const Value kValues[] = {
    {"", false, 7, {}},
    {"Coins", false, 1250, {}},
    {"Level", false, -1, {}},
    {"Max", false, INT_MAX, {}},
    {"Min", false, INT_MIN, {}},
    {"Name", true, 0, "It's \"Zelvora\"'); DROP TABLE prefs; --"},
    {"Zero", false, 0, {}},
    {"coins", false, 3, {}},  // a different key from "Coins"
    {"empty", true, 0, std::string_view{}},
    {"key with 'single' and \"double\" quotes", true, 0, "x"},
    {"unicode", true, 0, "Parkplatz \xc3\xbc" "ber \xe9\xa7\x90\xe8\xbb\x8a \xf0\x9f\x9a\x97"},
    {"\xc3\xa4rger", false, 42, {}},  // bytes above 0x7f sort after every ASCII key
};

void ExpectHolds(const PreferenceStore& store, const Value& value) {
    SCOPED_TRACE("key '" + std::string(value.key) + "'");
    EXPECT_TRUE(store.HasKey(value.key));
    if (value.isText) {
        EXPECT_EQ(store.GetString(value.key, "default"), value.text);
        EXPECT_EQ(store.GetInt(value.key, -77), -77);
    } else {
        EXPECT_EQ(store.GetInt(value.key, -77), value.number);
        EXPECT_EQ(store.GetString(value.key, "default"), "default");
    }
}

TEST_F(PreferenceStoreTest, ValuesOfBothKindsSurviveReopening) {
    const std::string path = PathOf("saves/slot 1/prefs.db");
    {
        auto store = PreferenceStore::Open(path);
        // Written in reverse order, each key first holding the other kind, so that both the
        // sorting and the replacement of a key's kind are exercised.
        for (auto it = std::rbegin(kValues); it != std::rend(kValues); ++it) {
            if (it->isText) {
                store->SetInt(it->key, 99);
                store->SetString(it->key, it->text);
            } else {
                store->SetString(it->key, "was text");
                store->SetInt(it->key, it->number);
            }
        }
        for (const Value& value : kValues) ExpectHolds(*store, value);
    }
    EXPECT_EQ(RawDatabase(path).QueryText("PRAGMA journal_mode"), "wal");

    auto store = PreferenceStore::Open(path);
    EXPECT_EQ(store->Path(), path);
    for (const Value& value : kValues) ExpectHolds(*store, value);

    std::vector<PreferenceStore::Entry> all = store->All();
    ASSERT_EQ(all.size(), std::size(kValues));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(all[i].key, kValues[i].key);
        EXPECT_EQ(all[i].isText, kValues[i].isText);
        EXPECT_EQ(all[i].intValue, kValues[i].isText ? 0 : kValues[i].number);
        EXPECT_EQ(all[i].textValue, kValues[i].text);
    }

    for (const char* missing : {"missing", "COINS", "Coins "}) {
        SCOPED_TRACE(missing);
        EXPECT_FALSE(store->HasKey(missing));
        EXPECT_EQ(store->GetInt(missing), 0);
        EXPECT_EQ(store->GetInt(missing, -5), -5);
        EXPECT_EQ(store->GetString(missing), "");
        EXPECT_EQ(store->GetString(missing, "fallback"), "fallback");
    }

    // A kind stored by an earlier run is replaced as well.
    store->SetString("Coins", "now text");
    store->SetInt("Name", 5);
    store.reset();
    store = PreferenceStore::Open(path);
    EXPECT_EQ(store->GetString("Coins"), "now text");
    EXPECT_EQ(store->GetInt("Coins", -1), -1);
    EXPECT_EQ(store->GetInt("Name"), 5);
    EXPECT_EQ(store->GetString("Name", "none"), "none");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

std::string BurstKey(int i) { return "burst/" + std::to_string(i); }
int BurstNumber(int i) { return i * 7919 - 1000000; }
std::string BurstText(int i) { return "text '" + std::to_string(i) + "' \xc3\xbc"; }

TEST_F(PreferenceStoreTest, KilledWriterLosesNothingThatReturned) {
    constexpr int kBurst = 5000;
    constexpr int kKillAfter = 1000;
    const std::string path = PathOf("prefs.db");

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // With a one-page pipe the writer cannot run more than ~1000 writes ahead of the reader,
    // so it is still in the middle of its burst when it is killed.
    fcntl(fds[1], F_SETPIPE_SZ, 4096);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        try {
            auto store = PreferenceStore::Open(path);
            for (int i = 0; i < kBurst; ++i) {
                if (i % 2 == 0) {
                    store->SetInt(BurstKey(i), BurstNumber(i));
                } else {
                    store->SetString(BurstKey(i), BurstText(i));
                }
                store->SetInt("progress", i);
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
            }
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }

    close(fds[1]);
    int lastReported = -1;
    int reported = 0;
    int index = 0;
    // Reads on after the kill: whatever the child reported before it died is still in the pipe.
    while (read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
        EXPECT_EQ(index, lastReported + 1);
        lastReported = index;
        if (++reported == kKillAfter) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself, status " << status;
    ASSERT_GE(lastReported, kKillAfter - 1);
    ASSERT_LT(lastReported, kBurst - 1);

    auto store = PreferenceStore::Open(path);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    EXPECT_GE(store->GetInt("progress", -1), lastReported);
    // Every reported write is there; a write in flight at the kill is either whole or absent.
    for (int i = 0; i < kBurst; ++i) {
        if (i > lastReported && !store->HasKey(BurstKey(i))) continue;
        if (i % 2 == 0) {
            ASSERT_EQ(store->GetInt(BurstKey(i), -1), BurstNumber(i)) << "key " << i;
        } else {
            ASSERT_EQ(store->GetString(BurstKey(i)), BurstText(i)) << "key " << i;
        }
    }
}

struct Corruption {
    const char* name;
    std::function<void(const std::string& path)> make;
    int earlierAsides;  // "<path>.corrupt-N" files already there from earlier runs
    bool sideFiles;     // -wal and -shm files lie beside the file
};

std::string Garbage(size_t size) {
    std::string bytes = "this is not a database ";
    while (bytes.size() < size) bytes.push_back(static_cast<char>(bytes.size() * 37 % 256));
    return bytes;
}

TEST_F(PreferenceStoreTest, InvalidFileIsMovedAsideAndStoreStartsEmpty) {
    const Corruption cases[] = {
        {"garbage bytes", [](const std::string& path) { WriteBytes(path, Garbage(8192)); }, 0, true},
        {"SQLite file of another program",
         [](const std::string& path) {
             RawDatabase(path).Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);");
         },
         1, false},
        {"prefs table without its primary key",
         [](const std::string& path) {
             // Our header marks ("ZLVR", schema 1) and our column names: only the missing key
             // tells it apart, and without it a write would add a second row for a key.
             RawDatabase(path).Exec("PRAGMA application_id = " + std::to_string(0x5A4C5652) +
                                    "; PRAGMA user_version = 1;"
                                    "CREATE TABLE prefs(key TEXT, kind INTEGER, int_value INTEGER, text_value TEXT);"
                                    "INSERT INTO prefs VALUES('Coins', 0, 5, NULL);");
         },
         2, false},
        {"damaged store",
         [](const std::string& path) {
             {
                 auto store = PreferenceStore::Open(path);
                 for (int i = 0; i < 20; ++i) store->SetInt("key" + std::to_string(i), i);
             }
             // Pages: 1 schema, 2 the table, 3 its key index. Only the index is damaged, so
             // reading the rows alone would not notice.
             std::string bytes = ReadBytes(path);
             ASSERT_EQ(bytes.size(), 3 * 4096u);
             bytes.replace(2 * 4096, 4096, Garbage(4096));
             WriteBytes(path, bytes);
         },
         0, false},
    };

    int caseIndex = 0;
    for (const Corruption& corruption : cases) {
        SCOPED_TRACE(corruption.name);
        const std::string path = PathOf("case" + std::to_string(caseIndex++) + "/prefs.db");
        fs::create_directories(fs::path(path).parent_path());
        corruption.make(path);
        for (int n = 1; n <= corruption.earlierAsides; ++n) WriteBytes(path + ".corrupt-" + std::to_string(n), "earlier");
        if (corruption.sideFiles) {
            WriteBytes(path + "-wal", Garbage(100) + "wal");
            WriteBytes(path + "-shm", Garbage(100) + "shm");
        }
        const std::string original = ReadBytes(path);
        const std::string aside = path + ".corrupt-" + std::to_string(corruption.earlierAsides + 1);
        errors_.clear();

        std::unique_ptr<PreferenceStore> store;
        ASSERT_NO_THROW(store = PreferenceStore::Open(path));
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0].find('\n'), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find(path + " "), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find(aside), std::string::npos) << errors_[0];
        EXPECT_EQ(ReadBytes(aside), original);
        for (int n = 1; n <= corruption.earlierAsides; ++n) {
            EXPECT_EQ(ReadBytes(path + ".corrupt-" + std::to_string(n)), "earlier");
        }
        if (corruption.sideFiles) {
            // The -shm file is only an index of the -wal, which SQLite rebuilds as it reads;
            // it moves along, but only the log itself keeps its bytes.
            EXPECT_EQ(ReadBytes(aside + "-wal"), Garbage(100) + "wal");
            EXPECT_TRUE(fs::exists(aside + "-shm"));
        }

        EXPECT_TRUE(store->All().empty());
        store->SetInt("Coins", 5);
        store->SetString("Name", "fresh");
        store.reset();
        errors_.clear();
        store = PreferenceStore::Open(path);
        EXPECT_TRUE(errors_.empty()) << errors_.front();
        EXPECT_EQ(store->GetInt("Coins"), 5);
        EXPECT_EQ(store->GetString("Name"), "fresh");
        EXPECT_EQ(store->All().size(), 2u);
        EXPECT_FALSE(fs::exists(path + ".corrupt-" + std::to_string(corruption.earlierAsides + 2)));
    }
}

TEST_F(PreferenceStoreTest, FailedWriteKeepsValueAndIsWrittenAgainLater) {
    const std::string path = PathOf("prefs.db");
    auto store = PreferenceStore::Open(path);
    store->SetInt("Coins", 1);

    RawDatabase other(path);
    other.Exec("BEGIN IMMEDIATE");  // holds the write lock, as another program might
    errors_.clear();
    store->SetInt("Coins", 2);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("'Coins'"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(path), std::string::npos) << errors_[0];
    EXPECT_EQ(store->GetInt("Coins"), 2);
    other.Exec("ROLLBACK");
    EXPECT_EQ(other.QueryText("SELECT int_value FROM prefs WHERE key = 'Coins'"), "1");

    // The same value again is not skipped: the file does not hold it yet.
    errors_.clear();
    store->SetInt("Coins", 2);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(other.QueryText("SELECT int_value FROM prefs WHERE key = 'Coins'"), "2");
}

TEST_F(PreferenceStoreTest, ThrowsWhenNoStoreCanBeCreated) {
    WriteBytes(PathOf("file"), "a plain file");
    fs::create_directories(PathOf("folder"));
    for (const std::string& path : {PathOf("file/prefs.db"), PathOf("folder")}) {
        SCOPED_TRACE(path);
        try {
            PreferenceStore::Open(path);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(fs::is_directory(PathOf("folder")));
    EXPECT_EQ(ReadBytes(PathOf("file")), "a plain file");
}


// Expects exactly one line, on one line, naming path and holding every one of words.
void ExpectOneLine(const std::vector<std::string>& lines, const std::string& path,
                   std::initializer_list<const char*> words) {
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "no line" : lines.back());
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    for (const char* word : words) EXPECT_NE(lines[0].find(word), std::string::npos) << lines[0];
}

std::string SavedInt(const std::string& path, const std::string& key) {
    return RawDatabase(path).QueryText("SELECT int_value FROM prefs WHERE key = '" + key + "'");
}

// Writes a store with Coins = 5, Lives = 3 and Name = "Ann" and closes it.
void MakeStore(const std::string& path) {
    auto store = PreferenceStore::Open(path);
    store->SetInt("Coins", 5);
    store->SetInt("Lives", 3);
    store->SetString("Name", "Ann");
}

TEST_F(PreferenceStoreTest, LockedStoreKeepsItsBytesAndIsWrittenOnceFree) {
    struct Lock {
        const char* name;
        const char* journalMode;  // the store's mode while the other program holds it
        const char* lockSql;
        bool readable;            // whether the saved values can be read under the lock
        // A run that could not read the saved values wrote Coins without knowing them: once the
        // lock is gone the saved value stands, and only keys the file lacks are added.
        const char* coinsAfter;
    };
    const Lock locks[] = {
        // The other program's own committed write sits in the log, so only it can read the file.
        {"exclusive locking mode", "wal",
         "PRAGMA locking_mode = EXCLUSIVE; INSERT INTO prefs VALUES('Other', 0, 8, NULL); BEGIN EXCLUSIVE;",
         false, "5"},
        {"exclusive transaction on a rollback-journal store", "delete", "BEGIN EXCLUSIVE", true, "6"},
        {"write transaction on a log store", "wal", "BEGIN IMMEDIATE", true, "6"},
    };
    int caseIndex = 0;
    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.name);
        const std::string path = PathOf("lock" + std::to_string(caseIndex++) + ".db");
        MakeStore(path);
        RawDatabase(path).Exec(std::string("PRAGMA journal_mode = ") + lock.journalMode);
        TakeLines();

        auto other = std::make_unique<RawDatabase>(path);
        other->Exec(lock.lockSql);
        const std::string locked = ReadBytes(path);
        std::unique_ptr<PreferenceStore> store;
        ASSERT_NO_THROW(store = PreferenceStore::Open(path));
        EXPECT_EQ(store->GetInt("Lives"), lock.readable ? 3 : 0);
        store->SetInt("Level", 3);
        store->SetInt("Coins", 6);
        ExpectOneLine(TakeLines(), path, {"database is locked"});
        EXPECT_EQ(store->GetInt("Level"), 3);
        EXPECT_TRUE(ReadBytes(path) == locked) << "the store file changed";
        EXPECT_FALSE(PathExists(path + ".corrupt-1"));
        other.reset();

        // The next write gets through: every change of the run is written, and what the file held
        // is taken in.
        store->SetInt("Gems", 1);
        ExpectOneLine(TakeLines(), path, {"works again", lock.readable ? "every value is saved" : "gave way"});
        EXPECT_EQ(SavedInt(path, "Level"), "3");
        EXPECT_EQ(SavedInt(path, "Coins"), lock.coinsAfter);
        EXPECT_EQ(store->GetInt("Coins"), std::stoi(lock.coinsAfter));
        EXPECT_EQ(store->GetInt("Lives"), 3);
        EXPECT_EQ(store->GetString("Name"), "Ann");
        store.reset();
        store = PreferenceStore::Open(path);
        EXPECT_EQ(store->GetInt("Level"), 3);
        EXPECT_EQ(store->GetInt("Coins"), std::stoi(lock.coinsAfter));
        EXPECT_EQ(store->GetInt("Gems"), 1);
        EXPECT_EQ(store->GetInt("Lives"), 3);
        EXPECT_EQ(store->GetInt("Other"), lock.readable ? 0 : 8);
        EXPECT_TRUE(TakeLines().empty());
    }
}

TEST_F(PreferenceStoreTest, FullDiskOrFailingDiskNeverMovesTheStoreAside) {
    struct Fault {
        const char* name;
        int readCode;   // reads failing from before the store opens
        int writeCode;  // writes failing from before the store opens
        const char* message;
        bool saved = true;  // false: the first run, with no store file yet
    };
    const Fault faults[] = {
        {"disk full", SQLITE_OK, SQLITE_FULL, "full"},
        {"write error", SQLITE_OK, SQLITE_IOERR_WRITE, "disk I/O error"},
        {"read error", SQLITE_IOERR_READ, SQLITE_OK, "disk I/O error"},
        {"disk full at the first run", SQLITE_OK, SQLITE_FULL, "full", false},
    };
    int caseIndex = 0;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        const std::string path = PathOf("fault" + std::to_string(caseIndex++) + ".db");
        if (fault.saved) MakeStore(path);
        const std::string original = ReadBytes(path);
        TakeLines();
        testsupport::FaultVfs vfs;
        vfs.FailReads(fault.readCode);
        vfs.FailWrites(fault.writeCode);
        std::unique_ptr<PreferenceStore> store;
        ASSERT_NO_THROW(store = PreferenceStore::Open(path));
        store->SetInt("Coins", 7);
        store->SetString("Name", "Bob");
        store->SetInt("Level", 2);
        ExpectOneLine(TakeLines(), path, {fault.message});
        EXPECT_EQ(store->GetInt("Coins"), 7);
        EXPECT_EQ(store->GetString("Name"), "Bob");
        EXPECT_FALSE(PathExists(path + ".corrupt-1"));
        EXPECT_TRUE(ReadBytes(path) == original) << "the store file changed";

        vfs.FailReads(SQLITE_OK);
        vfs.FailWrites(SQLITE_OK);
        store->SetInt("Gems", 1);
        ExpectOneLine(TakeLines(), path, {"works again"});
        EXPECT_EQ(store->GetInt("Lives"), fault.saved ? 3 : 0);
        // A run that could read nothing set Coins and Name without knowing the saved ones: those
        // stand, and the keys the file lacked are added.
        const bool blind = fault.saved && fault.readCode != SQLITE_OK;
        const int coins = blind ? 5 : 7;
        const std::string name = blind ? "Ann" : "Bob";
        EXPECT_EQ(store->GetInt("Coins"), coins);
        store.reset();
        store = PreferenceStore::Open(path);
        EXPECT_EQ(store->GetInt("Coins"), coins);
        EXPECT_EQ(store->GetString("Name"), name);
        EXPECT_EQ(store->GetInt("Level"), 2);
        EXPECT_EQ(store->GetInt("Gems"), 1);
        EXPECT_EQ(store->GetInt("Lives"), fault.saved ? 3 : 0);
        EXPECT_TRUE(TakeLines().empty());
    }
}

TEST_F(PreferenceStoreTest, ReadOnlyStoreIsReadAndNothingIsWritten) {
    const std::string path = PathOf("prefs.db");
    MakeStore(path);
    const std::string original = ReadBytes(path);
    TakeLines();
    testsupport::FaultVfs vfs;
    vfs.OpenReadOnly(true);

    std::unique_ptr<PreferenceStore> store;
    ASSERT_NO_THROW(store = PreferenceStore::Open(path));
    ExpectOneLine(TakeLines(), path, {"nothing will be saved"});
    EXPECT_EQ(store->GetInt("Coins"), 5);
    store->SetInt("Coins", 9);
    EXPECT_EQ(store->GetInt("Coins"), 9);
    EXPECT_TRUE(TakeLines().empty());
    store.reset();
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(ReadBytes(path) == original) << "the store file changed";
    EXPECT_FALSE(PathExists(path + ".corrupt-1"));
}

TEST_F(PreferenceStoreTest, SecondStoreOnTheSamePathSavesNothing) {
    const std::string path = PathOf("prefs.db");
    MakeStore(path);
    auto first = PreferenceStore::Open(path);
    first->SetInt("Level", 4);
    TakeLines();

    auto second = PreferenceStore::Open(path);
    ExpectOneLine(TakeLines(), path, {"another running copy"});
    EXPECT_EQ(second->GetInt("Level"), 4);
    second->SetInt("Level", 1);
    second->SetInt("Coins", 0);
    EXPECT_EQ(second->GetInt("Level"), 1);
    first->SetInt("Gems", 3);
    second.reset();
    first.reset();
    EXPECT_TRUE(TakeLines().empty());

    auto store = PreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_EQ(store->GetInt("Coins"), 5);
    EXPECT_EQ(store->GetInt("Gems"), 3);
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(PreferenceStoreTest, PathOtherThanARegularFileIsRefusedAndLeftAlone) {
    fs::create_directories(PathOf("folder"));
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0644), 0);
    fs::create_symlink(PathOf("pipe"), PathOf("link-to-pipe"));
    fs::create_symlink(PathOf("folder"), PathOf("link-to-folder"));
    fs::create_symlink(PathOf("absent"), PathOf("dangling-link"));
    fs::create_symlink("/dev/null", PathOf("link-to-null"));
    // A node of the null device of our own (only root may make one), so that the device itself
    // is given as the path without putting the system's /dev/null at stake.
    const bool deviceMade = mknod(PathOf("null-device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Node {
        const char* name;
        const char* kind;
        bool made = true;
    };
    const Node nodes[] = {
        {"folder", "a directory"},
        {"pipe", "a named pipe"},
        {"link-to-pipe", "a symbolic link to a named pipe"},
        {"link-to-folder", "a symbolic link to a directory"},
        {"dangling-link", "a symbolic link to nothing"},
        {"link-to-null", "a symbolic link to a character device"},
        {"null-device", "a character device", deviceMade},
    };
    for (const Node& node : nodes) {
        SCOPED_TRACE(node.name);
        if (!node.made) continue;
        const std::string path = PathOf(node.name);
        const fs::file_type before = fs::symlink_status(path).type();
        try {
            PreferenceStore::Open(path);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path + " "), std::string::npos) << message;
            EXPECT_NE(message.find(std::string("it is ") + node.kind + ", not a regular file"), std::string::npos)
                << message;
        }
        EXPECT_EQ(fs::symlink_status(path).type(), before);
        EXPECT_FALSE(PathExists(path + ".corrupt-1"));
        EXPECT_FALSE(PathExists(path + "-wal"));
    }
    EXPECT_FALSE(PathExists(PathOf("absent")));
    EXPECT_TRUE(TakeLines().empty());

    // A link to a store is followed; a link to a damaged file is never renamed.
    MakeStore(PathOf("store.db"));
    fs::create_symlink(PathOf("store.db"), PathOf("link-to-store"));
    EXPECT_EQ(PreferenceStore::Open(PathOf("link-to-store"))->GetInt("Coins"), 5);
    WriteBytes(PathOf("damaged.db"), Garbage(4096));
    fs::create_symlink(PathOf("damaged.db"), PathOf("link-to-damaged"));
    EXPECT_THROW(PreferenceStore::Open(PathOf("link-to-damaged")), std::runtime_error);
    EXPECT_TRUE(fs::is_symlink(PathOf("link-to-damaged")));
    EXPECT_EQ(ReadBytes(PathOf("damaged.db")), Garbage(4096));
}

}  // namespace
}  // namespace engine
