// The store's troubles as the player meets them: the zelvora binary run on a full disk, a
// read-only one, a device or pipe given as --prefs, and beside another copy of the game.
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "support/GameProcess.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadAll;

// Runs the real game binary as a child process and judges it only from outside: its exit code, its
// two output texts and the bytes it leaves in the store file. Three of the four tests first save a
// value in an ordinary run, then bring on the trouble and run again on the same path. The fixture
// supplies the temporary folder, the child runs and a tiny mounted disk that can be filled or made
// read-only. Tests that need that disk are skipped where mounting is refused.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Returns the lines of text that hold needle.
std::vector<std::string> LinesWith(const std::string& text, const std::string& needle) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A line counts once however often it holds needle, so the size of the result is a number of
    // messages, not of matches.
    for (std::string line; std::getline(in, line);) {
        if (line.find(needle) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

class PreferenceStoreHarnessTest : public testsupport::TestFolderFixture {
protected:
    PreferenceStoreHarnessTest() : TestFolderFixture("prefs_harness") {}

    void TearDown() override {
        // The disk goes before the base class tears down, as it is mounted inside the test folder.
        // MNT_DETACH lets go of it even if something still has a file open there.
        if (mounted_) umount2(Path("disk").c_str(), MNT_DETACH);
        TestFolderFixture::TearDown();
    }

    // Runs one headless frame of the main menu on the store at prefsPath.
    RunResult Run(const std::string& prefsPath, std::vector<std::string> args) const {
        std::vector<std::string> full = {ZELVORA_BINARY, "--headless", "--data-dir", Path("data").string(),
                                         "--prefs", prefsPath, "--scene", "MainMenuoz", "--frames", "1"};
        full.insert(full.end(), args.begin(), args.end());
        RunResult result;
        // Every run uses the same two file names, so the texts are copied into the result, which
        // stays valid after a later run.
        const std::string out = Path("stdout.txt").string(), err = Path("stderr.txt").string();
        result.exitCode = testsupport::RunProcess(std::move(full), out, err);
        result.out = ReadAll(out);
        result.err = ReadAll(err);
        return result;
    }

    // Mounts a small file system of its own at Path("disk"); false where that cannot be done.
    bool MountSmallDisk() {
        fs::create_directories(Path("disk"));
        // The result is remembered so that TearDown unmounts only what was really mounted.
        mounted_ = mount("tmpfs", Path("disk").c_str(), "tmpfs", 0, "size=256k") == 0;
        return mounted_;
    }
    bool Remount(unsigned long flags) const {
        // MS_REMOUNT changes the flags of the mounted disk and keeps its files, so a store saved
        // earlier is still there.
        return mount("tmpfs", Path("disk").c_str(), "tmpfs", MS_REMOUNT | flags, "size=256k") == 0;
    }

    // Fills the small disk up to its last byte.
    void FillDisk() const {
        std::ofstream fill(Path("disk/fill"), std::ios::binary);
        const std::string block(4096, 'x');
        // The loop ends when a write fails for lack of space. 256k holds at most 64 blocks of 4096
        // bytes, and fewer here because the store already takes some.
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }

private:
    bool mounted_ = false;
};

TEST_F(PreferenceStoreHarnessTest, FullDiskKeepsTheSavedProgress) {
    if (!MountSmallDisk()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    const std::string store = Path("disk/prefs.sqlite").string();
    ASSERT_EQ(Run(store, {"--set", "LevelLock=4"}).exitCode, 0);
    const std::string saved = ReadAll(store);
    FillDisk();

    RunResult full = Run(store, {"--set", "CurrentLevel=3", "--print-prefs"});
    EXPECT_EQ(full.exitCode, 0) << full.err;
    EXPECT_EQ(LinesWith(full.err, store).size(), 2u) << full.err;  // cannot save; unsaved at the end
    // 4 can only come from the file and 3 only from this run's memory, so the game must both read
    // the old store and keep the new value while it plays.
    EXPECT_NE(full.out.find("LevelLock int 4"), std::string::npos) << full.out;
    EXPECT_NE(full.out.find("CurrentLevel int 3"), std::string::npos) << full.out;
    EXPECT_TRUE(ReadAll(store) == saved) << "the store file changed";
    // A full disk must not be taken for a damaged store, which would be moved aside under this
    // name.
    EXPECT_FALSE(fs::exists(store + ".corrupt-1"));

    // With the space free again, the next run must find the old progress and have nothing to
    // report.
    fs::remove(Path("disk/fill"));
    RunResult again = Run(store, {"--print-prefs"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(LinesWith(again.err, "prefs:").empty()) << again.err;
    EXPECT_NE(again.out.find("LevelLock int 4"), std::string::npos) << again.out;
}

TEST_F(PreferenceStoreHarnessTest, ReadOnlyDiskShowsTheSavedProgress) {
    if (!MountSmallDisk()) GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    const std::string store = Path("disk/prefs.sqlite").string();
    ASSERT_EQ(Run(store, {"--set", "LevelLock=4"}).exitCode, 0);
    const std::string saved = ReadAll(store);
    ASSERT_TRUE(Remount(MS_RDONLY));

    RunResult run = Run(store, {"--set", "CurrentLevel=3", "--print-prefs"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = LinesWith(run.err, store);
    // One line, not two as on the full disk. ASSERT stops the test here because lines[0] is read
    // next.
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("nothing will be saved"), std::string::npos) << lines[0];
    EXPECT_NE(run.out.find("LevelLock int 4"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("CurrentLevel int 3"), std::string::npos) << run.out;
    EXPECT_TRUE(ReadAll(store) == saved) << "the store file changed";
}

TEST_F(PreferenceStoreHarnessTest, PrefsPathThatIsNoFileExitsWithCodeTwo) {
    fs::create_directories(Path("folder"));
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", Path("link-to-null"));
    for (const char* name : {"folder", "pipe", "link-to-null"}) {
        SCOPED_TRACE(name);
        const std::string path = Path(name).string();
        // symlink_status looks at the link itself, so a link replaced by a regular file would show
        // up as a changed type.
        const fs::file_type before = fs::symlink_status(path).type();
        RunResult run = Run(path, {});
        EXPECT_EQ(run.exitCode, 2);
        std::vector<std::string> lines = LinesWith(run.err, path);
        ASSERT_EQ(lines.size(), 1u) << run.err;
        EXPECT_NE(lines[0].find("not a regular file"), std::string::npos) << lines[0];
        EXPECT_EQ(fs::symlink_status(path).type(), before);
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(PreferenceStoreHarnessTest, SecondCopyOfTheGameSavesNothing) {
    const std::string store = Path("prefs.sqlite").string();
    ASSERT_EQ(Run(store, {"--set", "LevelLock=4"}).exitCode, 0);
    engine::Log::SetStderr(false);
    // This process plays the first copy: it keeps the store open while the child runs on the same
    // path.
    auto first = engine::PreferenceStore::Open(store);
    first->SetInt("LevelLock", 5);

    RunResult second = Run(store, {"--set", "LevelLock=1", "--print-prefs"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    std::vector<std::string> lines = LinesWith(second.err, store);
    ASSERT_EQ(lines.size(), 1u) << second.err;
    EXPECT_NE(lines[0].find("another running copy"), std::string::npos) << lines[0];
    EXPECT_NE(second.out.find("LevelLock int 1"), std::string::npos) << second.out;
    // The first copy must close before the last run, or that run would be a second copy as well.
    first.reset();
    engine::Log::SetStderr(true);

    RunResult after = Run(store, {"--print-prefs"});
    // The three values tell the writers apart: 4 is from the first run, 5 from the copy that held
    // the store, 1 from the one that came second. Only 5 may remain.
    EXPECT_NE(after.out.find("LevelLock int 5"), std::string::npos) << after.out;
}

}  // namespace
