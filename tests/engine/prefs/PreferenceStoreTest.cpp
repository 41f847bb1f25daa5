#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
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

    fs::path dir_;
    std::vector<std::string> errors_;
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

}  // namespace
}  // namespace engine
