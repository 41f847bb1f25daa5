// The real reward-wheel scene through the zelvora binary: a fortune-wheel spin and a
// mini-game spin from taps, balances kept across a restart, and the way back to the menu.
#include <gtest/gtest.h>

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

// Runs the built game as a separate headless process and judges it from outside, by its exit code,
// printed output, log file and JSON dump. A test writes a script of timed input into its folder,
// passes it to Run and then reads the files the game left there. Run always names the same
// preferences file within a test, which is how a second run finds the balances of the first. The
// exit code is asserted before a dump is parsed, and it starts at -1 so that a code never filled
// in cannot pass for success.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

using testsupport::DumpActiveSelf;
using testsupport::DumpFields;
using testsupport::ReadAll;

class RewardWheelSceneTest : public testsupport::TestFolderFixture {
protected:
    RewardWheelSceneTest() : TestFolderFixture("rewardwheel") {}
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // game process opens it.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }

    // Runs the game headless on the reward wheel, with its store and data inside the test's folder.
    RunResult Run(std::vector<std::string> args) const {
        std::vector<std::string> full = {ZELVORA_BINARY, "--headless", "--data-dir", Path("data").string(), "--prefs",
                                          Path("prefs.sqlite").string(), "--scene", "RewardWheel"};
        full.insert(full.end(), args.begin(), args.end());
        RunResult result;
        // Each run uses the same two names, so their text is copied into the result before another
        // run can replace it.
        const std::string out = Path("stdout.txt").string(), err = Path("stderr.txt").string();
        result.exitCode = testsupport::RunProcess(std::move(full), out, err);
        result.out = ReadAll(out);
        result.err = ReadAll(err);
        return result;
    }

    // Text that is not valid JSON makes parse throw, which fails the test.
    nlohmann::json Dump(const std::string& name) const { return nlohmann::json::parse(ReadAll(Path(name))); }
};

TEST_F(RewardWheelSceneTest, TapsSpinBothWheelsAndTheBalancesSurviveARestart) {
    // Seed 1 puts mini-game 0, a coins wheel, on screen.
    Write("script.json", R"([
      {"at": 0.5, "tap": "/Canvas/TurnButton"},
      {"at": 0.6, "tap": "/MiniGames/Game0/UI/SpinButton"},
      {"at": 1.0, "invoke": "Coins_manager.OnWin10Diamonds"}
    ])");
    // The taps come at 0.5 s and 0.6 s, so eight seconds leave both wheels time to turn and land
    // before the dump is written.
    RunResult first = Run({"--seed", "1", "--input", Path("script.json").string(), "--seconds", "8", "--dump",
                           Path("first.json").string(), "--log-file", Path("first.log").string(), "--print-prefs"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string log = ReadAll(Path("first.log"));
    // The newline in front ties the match to the start of a line, so the word inside a message
    // does not count.
    EXPECT_EQ(log.find("\nerror "), std::string::npos) << log;
    EXPECT_NE(log.find("info Spin Count  "), std::string::npos) << log;
    EXPECT_NE(log.find("info ads: show banner"), std::string::npos) << log;

    const nlohmann::json dump = Dump("first.json");
    EXPECT_EQ(dump["activeScene"], "RewardWheel");
    // One count for each of the two taps, so both wheels share this counter.
    EXPECT_EQ(DumpFields(dump, "/FortuneWheel", "FortuneWheelManager")["SpinCount"], 2);
    // The fortune wheel ticked its sectors past the pointer as it turned.
    EXPECT_GT(DumpFields(dump, "/FortuneWheel/Circle", "SpinTicker")["ticks"].get<int>(), 12);
    const nlohmann::json& economy = DumpFields(dump, "/Economy", "Coins_manager");
    EXPECT_EQ(economy["no"], 0);
    int shown = 0;
    for (int game = 0; game < 8; ++game) shown += DumpActiveSelf(dump, "/MiniGames/Game" + std::to_string(game)) ? 1 : 0;
    // Exactly one of the eight mini-games may be visible.
    EXPECT_EQ(shown, 1);
    EXPECT_NE(first.out.find("first_time int 1\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("Diamonds int 10\n"), std::string::npos) << first.out;
    // The prize is not fixed in the test, so the sum is taken from the dump and must agree with
    // the printed preferences and, later, with the restarted game.
    const int coins = economy["coins"];
    EXPECT_NE(first.out.find("Coins int " + std::to_string(coins) + "\n"), std::string::npos) << first.out;

    // No input this time and another seed, so the balances shown can only come from the stored
    // preferences.
    RunResult second = Run({"--seed", "2", "--frames", "5", "--dump", Path("second.json").string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const nlohmann::json again = Dump("second.json");
    EXPECT_EQ(DumpFields(again, "/Economy", "Coins_manager")["coins"], coins);
    EXPECT_EQ(DumpFields(again, "/Canvas/Coins/Amount", "Text")["text"], std::to_string(coins));
    EXPECT_EQ(DumpFields(again, "/Canvas/Diamonds/Amount", "Text")["text"], "10");
}

TEST_F(RewardWheelSceneTest, TheMenuButtonGoesBackToTheMainMenu) {
    Write("script.json", R"([{"at": 0.5, "tap": "/Canvas/Back"}])");
    // The tap at 0.5 s leaves a second for the menu scene to load.
    RunResult run = Run({"--seed", "3", "--input", Path("script.json").string(), "--seconds", "1.5", "--dump",
                         Path("dump.json").string(), "--log-file", Path("run.log").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Dump("dump.json")["activeScene"], "MainMenuoz");
    EXPECT_NE(ReadAll(Path("run.log")).find("info Analytics: level_startedSpin_Cancel"), std::string::npos);
}

}  // namespace
