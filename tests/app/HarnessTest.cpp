// Black-box tests of the zelvora binary: options, input script, log file, dumps, prefs.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameDump.h"
#include "support/GameProcess.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    // Holds -1 until Finish has the process's own code, so a result that was never filled in does
    // not pass for success.
    int exitCode = -1;
    std::string out;
    std::string err;
};

using testsupport::ReadAll;

class HarnessTest : public testsupport::TestFolderFixture {
protected:
    HarnessTest() : TestFolderFixture("harness") {}

    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before a process is started on it.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }

    // Starts the game headless with its data folder and store inside the test's folder.
    int Start(std::vector<std::string> args) const {
        std::vector<std::string> full = {ZELVORA_BINARY, "--headless", "--data-dir", Path("data").string()};
        // A test that names its own store keeps it. Otherwise every run of one test shares
        // prefs.sqlite, which the restart tests rely on and the repeat tests have to delete
        // between runs.
        if (std::find(args.begin(), args.end(), "--prefs") == args.end()) {
            full.push_back("--prefs");
            full.push_back(Path("prefs.sqlite").string());
        }
        full.insert(full.end(), args.begin(), args.end());
        // The output files have the same names for each run, so one run must be read by Finish
        // before the next is started.
        return testsupport::StartProcess(std::move(full), Path("stdout.txt").string(), Path("stderr.txt").string());
    }
    // Waits for a started game to end and reads what it printed.
    RunResult Finish(int pid) const {
        RunResult result;
        // The wait comes first because the two files are complete only when the process has ended.
        result.exitCode = testsupport::WaitProcess(pid);
        result.out = ReadAll(Path("stdout.txt"));
        result.err = ReadAll(Path("stderr.txt"));
        return result;
    }
    RunResult Run(std::vector<std::string> args) const { return Finish(Start(std::move(args))); }

    static std::string Fixture() { return std::string(ZELVORA_TEST_FIXTURES) + "/app/harness.json"; }
};

// The steps are placed around the early dump at 1 s: the tap falls before it, the slider step at
// 1.2 s after it, and the last step still lies inside a run of 2 s.
const char* kScript = R"([
  {"at": 0.5, "tap": "/Canvas/RateButton"},
  {"at": 1.0, "invoke": "PlayerPrefManager.SetGameCoins", "arg": 25},
  {"at": 1.2, "slider": {"path": "/Canvas/Volume", "value": 0.75}},
  {"at": 1.5, "release": "/Canvas/Volume"}
])";

// One run uses nearly every output at once, and the checks then tie each script step or option to
// the place where it must show: the log, the printed preferences, the final dump and the early
// dump.
TEST_F(HarnessTest, ScriptDrivesTheSceneAndEveryOutputIsWritten) {
    Write("script.json", kScript);
    RunResult run = Run({"--scene", Fixture(), "--input", Path("script.json").string(), "--set", "CurrentLevel=3",
                         "--set-text", "GameId=abc", "--log-file", Path("run.log").string(), "--dump",
                         Path("dump.json").string(), "--dump-at", "1=" + Path("early.json").string(), "--print-prefs",
                         "--seconds", "2", "--seed", "7"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::string log = ReadAll(Path("run.log"));
    EXPECT_NE(log.find("info ads: init consent 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("info open address: "), std::string::npos) << log;
    EXPECT_EQ(log.find("error "), std::string::npos) << log;

    EXPECT_NE(run.out.find("Coins int 25\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("CurrentLevel int 3\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("GameId text abc\n"), std::string::npos) << run.out;
    // If the Coins line were missing, its position would be npos, the largest value, and the
    // comparison would fail too.
    EXPECT_LT(run.out.find("Coins int"), run.out.find("CurrentLevel int")) << "sorted by key";

    nlohmann::json dump = nlohmann::json::parse(ReadAll(Path("dump.json")));
    // No --dt is given, so the default step applies: 2 s make 120 frames, that is 60 a second, and
    // the early dump at 1 s is frame 60.
    EXPECT_EQ(dump["frame"], 120);
    EXPECT_NEAR(dump["unscaledTime"].get<double>(), 2.0, 1e-9);
    EXPECT_EQ(dump["activeScene"], "Harness");
    for (const char* key : {"time", "timeScale", "audioPaused", "flags", "objects"}) EXPECT_TRUE(dump.contains(key)) << key;
    EXPECT_EQ(dump["flags"]["levelComplete"], false);
    const nlohmann::json* slider = testsupport::DumpComponent(dump, "/Canvas/Volume", "Slider");
    // The check has to end the test, because the next line dereferences the pointer.
    ASSERT_NE(slider, nullptr);
    EXPECT_NEAR((*slider)["fields"]["value"].get<double>(), 0.75, 0.01);
    const nlohmann::json* button = testsupport::DumpComponent(dump, "/Canvas/RateButton", "Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["fields"]["onClick"][0], "/Services:VarloAds.RateUs()");

    nlohmann::json early = nlohmann::json::parse(ReadAll(Path("early.json")));
    EXPECT_EQ(early["frame"], 60);
    const nlohmann::json* earlySlider = testsupport::DumpComponent(early, "/Canvas/Volume", "Slider");
    ASSERT_NE(earlySlider, nullptr);
    // At 1 s the slider step is still 0.2 s away, so the value is the one the control had before
    // the script touched it.
    EXPECT_NEAR((*earlySlider)["fields"]["value"].get<double>(), 0.5, 1e-6) << "the slider is taken at 1.2 s";
}

// Whatever could differ between two runs is pinned: the script, the clock, the seed and the number
// of frames. Both runs also write to the same paths, so a path that appears in an output cannot
// make the texts differ.
TEST_F(HarnessTest, SameInputsGiveTheSameLogAndDump) {
    Write("script.json", kScript);
    std::string first, second;
    for (std::string* dump : {&first, &second}) {
        // The script stores 25 coins, so without this the second run would start from a different
        // state than the first.
        fs::remove(Path("prefs.sqlite"));
        RunResult run = Run({"--scene", Fixture(), "--input", Path("script.json").string(), "--dump",
                             Path("dump.json").string(), "--log-file", Path("run.log").string(), "--clock",
                             "2026-12-23T10:00:00", "--frames", "150", "--seed", "3"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        *dump = ReadAll(Path("dump.json")) + ReadAll(Path("run.log"));
    }
    EXPECT_EQ(first, second);
}

TEST_F(HarnessTest, PreferencesSurviveARestart) {
    ASSERT_EQ(Run({"--scene", Fixture(), "--set", "LevelLock=4", "--frames", "1"}).exitCode, 0);
    // This run sets nothing, so the 4 it prints can only have come from the store the first run
    // left behind.
    RunResult second = Run({"--scene", Fixture(), "--print-prefs", "--frames", "1"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find("LevelLock int 4\n"), std::string::npos) << second.out;
}

// The process ends without the static destructors once the run is over: what the scene's
// teardown logs, what --print-prefs prints into a fully buffered file and what the run stored
// must all be there afterwards.
TEST_F(HarnessTest, TheEndOfARunReachesTheLogTheOutputAndTheStore) {
    const std::string scene = std::string(ZELVORA_TEST_FIXTURES) + "/app/teardown.json";
    RunResult run = Run({"--scene", scene, "--set", "LevelLock=6", "--log-file", Path("run.log").string(),
                         "--print-prefs", "--frames", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadAll(Path("run.log"));
    const std::string last = "info VarloIconAdOnDisable\n";
    // Guards the subtraction below: with a log shorter than the line, the unsigned difference
    // would wrap and substr would throw.
    ASSERT_GE(log.size(), last.size()) << log;
    EXPECT_EQ(log.substr(log.size() - last.size()), last) << "the teardown's line ends the log:\n" << log;
    // The whole output is compared, so a lost last line and any extra text both fail.
    EXPECT_EQ(run.out, "LevelLock int 6\n");

    RunResult again = Run({"--scene", scene, "--print-prefs", "--frames", "1"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "LevelLock int 6\n");
}

// The tap at 0.25 s causes the awaited line. A dump time below 1 s shows that the line ended the
// run, since the limit of 30 s would have given a far later time.
TEST_F(HarnessTest, UntilLogEndsTheRunAtTheFrameThatWritesTheLine) {
    Write("script.json", R"([{"at": 0.25, "tap": "/Canvas/RateButton"}])");
    RunResult run = Run({"--scene", Fixture(), "--input", Path("script.json").string(), "--until-log", "open address:",
                         "--dump", Path("dump.json").string(), "--seconds", "30"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json dump = nlohmann::json::parse(ReadAll(Path("dump.json")));
    EXPECT_LT(dump["unscaledTime"].get<double>(), 1.0);
}

TEST_F(HarnessTest, BadInvocationsExitWithCodeTwoAndOneLine) {
    Write("broken.json", "[{\"at\": 1, \"tap\": ");
    Write("unknown-method.json", R"([{"at": 1, "invoke": "VarloAds.NoSuchThing"}])");
    // The row that uses this script allows 1 s, so the tap at 0.1 s comes due within the run.
    Write("missing-path.json", R"([{"at": 0.1, "tap": "/Canvas/Nothing"}])");
    // 1e400 is well-formed as text but larger than a double can hold.
    Write("huge-time.json", R"([{"at": 1e400, "tap": "/Canvas/RateButton"}])");
    Write("unknown-button.json", R"([{"at": 1, "pad": "turbo", "down": true}])");
    Write("unknown-axis.json", R"([{"at": 1, "stick": {"axis": "wheel", "value": 1}}])");
    Write("pad-and-key.json", R"([{"at": 1, "pad": "a", "key": "W", "down": true}])");
    // Deep enough that a reader recursing once per bracket could exhaust its stack; the run is
    // expected to refuse it with a message instead of crashing.
    const std::size_t deep = 200000;
    Write("deep-arg.json", R"([{"at": 1, "invoke": "PlayerPrefManager.SetGameCoins", "arg": )" + std::string(deep, '[') +
                               std::string(deep, ']') + "}]");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // Each row pairs the arguments with a text its error line must contain, mostly the option or
    // name at fault. Where a bad value might be accepted by mistake, a small --frames keeps the
    // run short, so the row fails on its exit code and does not hang.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "--frames"},
        {{"--set", "NoEquals"}, "--set"},
        {{"--scene", "NoSuchScene", "--frames", "1"}, "unknown scene"},
        {{"--scene", "42", "--frames", "1"}, "unknown scene"},
        {{"--scene", Fixture(), "--input", Path("absent.json").string()}, "does not exist"},
        {{"--scene", Fixture(), "--input", Path("broken.json").string()}, "not valid JSON"},
        {{"--scene", Fixture(), "--input", Path("unknown-method.json").string()}, "NoSuchThing"},
        {{"--scene", Fixture(), "--input", Path("missing-path.json").string(), "--seconds", "1"}, "/Canvas/Nothing"},
        {{"--scene", Fixture(), "--input", Path("unknown-button.json").string()}, "turbo"},
        {{"--scene", Fixture(), "--input", Path("unknown-axis.json").string()}, "wheel"},
        {{"--scene", Fixture(), "--input", Path("pad-and-key.json").string()}, "exactly one of"},
        {{"--clock", "yesterday"}, "--clock"},
        {{"--scene", Fixture(), "--input", Path("huge-time.json").string()}, "not valid JSON"},
        {{"--scene", Fixture(), "--input", Path("deep-arg.json").string()}, "nest deeper than"},
        // Out of range: each would run on with a wrong value, forever, or crash; a few frames
        // (and a screenshot, which draws at the window size) would show it.
        {{"--clock", "2262-04-12T00:00:00", "--frames", "2"}, "--clock"},
        {{"--clock", "2026-02-31T10:00:00", "--frames", "2"}, "--clock"},
        {{"--seconds", "nan", "--frames", "2"}, "--seconds"},
        {{"--seconds", "inf", "--frames", "2"}, "--seconds"},
        {{"--dt", "1e-300", "--frames", "2"}, "--dt"},
        {{"--dt", "inf", "--frames", "2"}, "--dt"},
        {{"--window", "2147483647x720", "--screenshot", "0=" + Path("shot.png").string(), "--frames", "2"}, "--window"},
        {{"--window", "100000x100000", "--screenshot", "0=" + Path("shot.png").string(), "--frames", "2"}, "--window"},
        {{"--dump-at", "nan=" + Path("dump.json").string(), "--frames", "2"}, "--dump-at"},
        {{"--log-file", "", "--frames", "2"}, "--log-file"},
        {{"--quality", "ultra", "--frames", "1"}, "--quality"},
        {{"--quality", "", "--frames", "1"}, "--quality"},
    };
    for (const Case& c : cases) {
        RunResult run = Run(c.args);
        std::string shown;
        // Arguments are cut to 80 characters so that a long one does not flood the failure
        // message.
        for (const std::string& arg : c.args) shown += arg.substr(0, 80) + " ";
        EXPECT_EQ(run.exitCode, 2) << shown << run.err;
        // Other output may come before the error, so the expected text is looked for from the last
        // line with the program's prefix onwards.
        std::size_t lastLine = run.err.rfind("zelvora: ");
        if (lastLine == std::string::npos) {
            ADD_FAILURE() << shown << "wrote no error line: " << run.err;
            // Goes on to the next row, so one silent failure does not hide the results of the
            // others.
            continue;
        }
        EXPECT_NE(run.err.find(c.expected, lastLine), std::string::npos) << run.err;
    }
}

// Each signal gets a run with no frame or time limit, and must lead to exit code 0 with the log
// line, the dump and the printed preferences all written. The run is started and finished in two
// steps because the signal has to be sent in between.
TEST_F(HarnessTest, TermAndInterruptEndTheRunAsAQuitWould) {
    const std::vector<std::pair<int, std::string>> signals = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};
    for (const auto& [signal, name] : signals) {
        SCOPED_TRACE(name);
        fs::remove(Path("prefs.sqlite"));
        fs::remove(Path("dump.json"));
        // The wait below looks for a line in this file. A log left by the SIGTERM pass would
        // satisfy it at once, and SIGINT would be sent before the new run had reached its scene.
        fs::remove(Path("run.log"));
        // Unbounded: only the signal ends this run.
        const int pid = Start({"--scene", Fixture(), "--set", "LevelLock=4", "--print-prefs", "--log-file",
                               Path("run.log").string(), "--dump", Path("dump.json").string()});
        // kill treats zero and negative numbers as process groups, or as every process it may
        // signal, so a failed start must not get that far.
        ASSERT_GT(pid, 0);
        // The signal is sent once the first scene runs, as a user would stop a run under way.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadAll(Path("run.log")).find("ads: init consent") == std::string::npos &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_EQ(::kill(pid, signal), 0);
        // Finish blocks until the process ends, so the time limit has to be kept by a second
        // thread. It allows 30 s beyond the 60 s of the wait above; a run killed that way then
        // fails the check for exit code 0.
        std::thread killer([pid, giveUp] {
            // A run that ignores the signal is stopped for good, so that the test ends.
            while (std::chrono::steady_clock::now() < giveUp + std::chrono::seconds(30)) {
                // Signal 0 delivers nothing and only asks whether the process exists. Once Finish
                // has collected the ended process the call fails, and the thread leaves within
                // about 50 ms.
                if (::kill(pid, 0) != 0) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            ::kill(pid, SIGKILL);
        });
        RunResult run = Finish(pid);
        // Must come before the thread object goes out of scope, since destroying a joinable
        // std::thread terminates the program.
        killer.join();
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(ReadAll(Path("run.log")).find("info quit on signal " + name + "\n"),
                  std::string::npos);
        EXPECT_TRUE(ReadAll(Path("dump.json")).starts_with("{")) << "the dump at exit is written";
        EXPECT_NE(run.out.find("LevelLock int 4\n"), std::string::npos) << run.out;
    }
}

TEST_F(HarnessTest, HelpListsEveryOption) {
    RunResult run = Run({"--help"});
    ASSERT_EQ(run.exitCode, 0);
    // The list is kept by hand: a new option is checked here only after it has been added.
    for (const char* option : {"--headless", "--dt", "--scene", "--prefs", "--set", "--set-text", "--clock", "--frames",
                               "--seconds", "--until-log", "--input", "--log-file", "--dump", "--dump-at",
                               "--print-prefs", "--seed", "--window", "--quality", "--fullscreen", "--version", "--help"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
}

}  // namespace
