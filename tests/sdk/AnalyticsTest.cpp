/*
 * Checks that a logged event leaves two traces, a line in the engine log and a JSON line in
 * analytics.jsonl in the data folder, and what becomes of both when the service or the disk fails.
 * A listener fills lines_ while a test runs. The failure switch, the platform settings and the
 * listener outlive a single test, so the fixture sets them up before each one and puts them back
 * afterwards.
 */
#include "sdk/analytics/Analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            lines_.push_back(std::string(engine::Log::LevelName(level)) + " " + std::string(text));
        });
        // The process id keeps parallel runs apart; the removal clears what an earlier run under
        // the same id left behind.
        folder_ = fs::temp_directory_path() / ("zelvora-analytics-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        wasHeadless_ = engine::Platform::Headless();
        engine::Platform::Configure(true, folder_.string());
        Analytics::SetFailing(false);
    }
    void TearDown() override {
        Analytics::SetFailing(false);
        engine::Platform::Configure(wasHeadless_, "");
        fs::remove_all(folder_);
        engine::Log::RemoveListener(listener_);
        engine::Log::SetStderr(true);
    }

    fs::path folder_;
    std::vector<std::string> lines_;
    int listener_ = 0;
    bool wasHeadless_ = true;
};

TEST_F(AnalyticsTest, AnEventIsAnInfoLineAndOneJsonLineWithTheLocalTime) {
    Analytics::LogEvent("level_started_Play _");
    Analytics::LogEvent("GP_Pause_3");

    EXPECT_EQ(lines_, (std::vector<std::string>{"info analytics: level_started_Play _", "info analytics: GP_Pause_3"}));
    std::vector<std::string> stored = ReadLines(folder_ / "analytics.jsonl");
    ASSERT_EQ(stored.size(), 2u);
    const nlohmann::json first = nlohmann::json::parse(stored[0]);
    EXPECT_EQ(first["name"], "level_started_Play _");
    // regex_match needs the whole string to fit, so 2024-05-01T09:07:03.250 passes and the same
    // time with a trailing Z does not.
    EXPECT_TRUE(std::regex_match(first["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3})")))
        << first["time"];
    EXPECT_EQ(nlohmann::json::parse(stored[1])["name"], "GP_Pause_3");
}

TEST_F(AnalyticsTest, AFailingServiceThrowsAndRecordsNothing) {
    Analytics::SetFailing(true);
    try {
        Analytics::LogEvent("GP_Fail_2");
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "analytics: service unavailable");
    }
    EXPECT_TRUE(lines_.empty());
    EXPECT_FALSE(fs::exists(folder_ / "analytics.jsonl"));

    // Logging the same event again must give one stored line, not two: the failed call was not
    // kept for later.
    Analytics::SetFailing(false);
    Analytics::LogEvent("GP_Fail_2");
    EXPECT_EQ(ReadLines(folder_ / "analytics.jsonl").size(), 1u);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsAnErrorLineNotAFailure) {
    fs::create_directories(folder_);
    // A regular file in the middle of the path makes the folder impossible to create even for
    // root, whom permission bits would not stop.
    std::ofstream(folder_ / "blocker") << "a file where a folder should be";
    engine::Platform::Configure(true, (folder_ / "blocker" / "data").string());

    EXPECT_NO_THROW(Analytics::LogEvent("Spin_GO"));
    // The info line comes first, so the event still reaches the log when it cannot be stored.
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0], "info analytics: Spin_GO");
    EXPECT_EQ(lines_[1].rfind("error analytics: cannot write ", 0), 0u) << lines_[1];
}

}  // namespace
}  // namespace sdk
