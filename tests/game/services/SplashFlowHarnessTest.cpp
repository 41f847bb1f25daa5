// The real first scene and the scenes after it, driven through the zelvora binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadAll;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Taps the tick box at 1.5 s and the confirm button at 2.5 s; the main menu follows 6 s later.
constexpr const char* kConfirm = R"([{"at": 1.5, "tap": "/Canvas/ConsentUntick/TickButton"},
  {"at": 2.5, "tap": "/Canvas/ConsentTick/ConfirmButton"})";
constexpr const char* kThenPlay = R"(, {"at": 10.5, "tap": "/Canvas/MAINMNNU/Play"})";

class SplashFlowHarnessTest : public testsupport::TestFolderFixture {
protected:
    SplashFlowHarnessTest() : TestFolderFixture("splash") {}

    // Runs the game headless from the first scene on the test's own store; returns the exit
    // code and leaves the log in run.log.
    int Run(const std::string& script, const std::vector<std::string>& extra) const {
        std::ofstream(Path("script.json")) << script;
        std::vector<std::string> full = {ZELVORA_BINARY, "--headless", "--scene", "Splash", "--data-dir",
                                         Path("data").string(), "--prefs", Path("prefs.sqlite").string(),
                                         "--input", Path("script.json").string(), "--log-file",
                                         Path("run.log").string()};
        full.insert(full.end(), extra.begin(), extra.end());
        const std::string out = Path("stdout.txt").string(), err = Path("stderr.txt").string();
        return testsupport::RunProcess(std::move(full), out, err);
    }

    std::string Log() const { return ReadAll(Path("run.log")); }
    nlohmann::json Dump(const std::string& name) const { return nlohmann::json::parse(ReadAll(Path(name))); }

    // The last banner request of the log: "show banner N" or "hide banner".
    static std::string LastBannerLine(const std::string& log) {
        const std::size_t show = log.rfind("info ads: show banner ");
        const std::size_t hide = log.rfind("info ads: hide banner");
        if (show == std::string::npos && hide == std::string::npos) return "";
        const std::size_t at = (hide == std::string::npos || (show != std::string::npos && show > hide)) ? show : hide;
        return log.substr(at + 10, log.find('\n', at) - at - 10);
    }
};

// The pictures carry the words of the consent screens and of the splash, so no label may
// be drawn over them.
TEST_F(SplashFlowHarnessTest, TheConsentScreensAndTheSplashDrawNoLabelOverTheirPictures) {
    ASSERT_EQ(Run("[]", {"--seconds", "1", "--dump", Path("dump.json").string()}), 0) << Log();
    const nlohmann::json dump = Dump("dump.json");
    int screens = 0;
    for (const auto& object : dump["objects"]) {
        const std::string path = object["path"];
        for (const char* screen : {"/Canvas/ConsentUntick", "/Canvas/ConsentTick", "/Canvas/UserSplash"}) {
            if (path.rfind(screen, 0) != 0) continue;
            if (path == screen) ++screens;
            for (const auto& component : object["components"]) EXPECT_NE(component["type"], "Text") << path;
        }
    }
    EXPECT_EQ(screens, 3);
}

// From the first scene on, one facade serves the whole run: the later scenes' copies never
// start, so none of them hides the banner their screen has just requested.
TEST_F(SplashFlowHarnessTest, BannersStayUpFromTheSplashThroughTheMenuToTheLevelSelection) {
    ASSERT_EQ(Run(std::string(kConfirm) + kThenPlay + "]", {"--seconds", "12", "--dump", Path("dump.json").string()}),
              0)
        << Log();
    const std::string log = Log();
    // The level selection opens with an interstitial; everything before it is the splash and
    // the main menu, whose banner must still be up when Play is tapped.
    const std::size_t selection = log.find("info ads: show interstitial");
    ASSERT_NE(selection, std::string::npos) << log;
    EXPECT_EQ(Count(log.substr(0, selection), "info ads: show banner 0"), 2u) << log;  // splash, menu
    EXPECT_EQ(LastBannerLine(log.substr(0, selection)), "show banner 0") << log;
    EXPECT_EQ(LastBannerLine(log), "show banner 0") << log;
    EXPECT_EQ(Count(log, "info ads: init consent"), 1u) << log;
    EXPECT_EQ(Count(log, "info initialized PlayerPrefManager"), 1u) << log;

    const nlohmann::json dump = Dump("dump.json");
    EXPECT_EQ(dump["activeScene"], "LevelSelectionoz");
    int facades = 0;
    for (const auto& object : dump["objects"]) {
        for (const auto& component : object["components"]) {
            if (component["type"] != "VarloAds") continue;
            ++facades;
            EXPECT_EQ(object["scene"], "DontDestroyOnLoad") << object["path"];
        }
    }
    EXPECT_EQ(facades, 1);
}

}  // namespace
