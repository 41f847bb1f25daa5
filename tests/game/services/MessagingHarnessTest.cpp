// Push messages delivered to the real first scene through the zelvora binary's --push.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TestFolder.h"

namespace {

using testsupport::ReadAll;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Containing(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos) found.push_back(line);
    }
    return found;
}

class MessagingHarnessTest : public testsupport::TestFolderFixture {
protected:
    MessagingHarnessTest() : TestFolderFixture("messaging") {}

    // Delivers the message file's text to the first scene, headless; returns the exit code
    // and leaves the log in run.log and the standard error in stderr.txt.
    int Run(const std::string& message) const {
        std::ofstream(Path("message.json")) << message;
        std::vector<std::string> args = {ZELVORA_BINARY, "--headless", "--scene", "Splash", "--data-dir",
                                         Path("data").string(), "--prefs", Path("prefs.sqlite").string(),
                                         "--push", Path("message.json").string(), "--seconds", "1",
                                         "--log-file", Path("run.log").string()};
        return testsupport::RunProcess(std::move(args), Path("stdout.txt").string(), Path("stderr.txt").string());
    }
};

TEST_F(MessagingHarnessTest, AValueWithLineBreaksStaysOneLineInTheLogFileAndOnStandardError) {
    ASSERT_EQ(Run(R"({"sender": "s", "data": {"link": "line1\ninfo open address: forged\r\nerror x"}, "opened": true})"),
              0);
    for (const char* sink : {"run.log", "stderr.txt"}) {
        SCOPED_TRACE(sink);
        const std::vector<std::string> lines = LinesOf(ReadAll(Path(sink)));
        // The value is written three times: with the others, on its own, and in the refusal
        // to open it. Each time it stays inside its one line.
        const std::string value = "line1\\ninfo open address: forged\\r\\nerror x";
        EXPECT_EQ(Containing(lines, "forged"),
                  (std::vector<std::string>{
                      "error Received a new message Data Value: [" + value + "]",
                      "error Received a new message Data Value: " + value,
                      "error push: not opening \"" + value + "\": only http and https addresses are opened"}));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "error x"), 0);
    }
}

}  // namespace
