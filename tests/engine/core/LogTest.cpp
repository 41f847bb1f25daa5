/*
 * Checks that a log message can't spread over several lines or smuggle control characters into the
 * log file. The first test covers the escaping function alone; the second writes through the real
 * log and compares the file with what a listener hears.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TestFolder.h"

namespace engine {
namespace {

TEST(LogTest, EveryControlCharacterIsEscapedAndOtherTextIsKept) {
    struct Case {
        std::string text;
        std::string written;
    };
    // Newline and carriage return get short escapes, other control characters two hex digits. The
    // bytes on either side of 0x7f are kept, and so is UTF-8. Existing backslashes are not
    // doubled. The length 5 is needed because a plain literal would end at the zero byte.
    const Case cases[] = {
        {"Sucess", "Sucess"},
        {"value is: 3 [a, b] \"quoted\" C:\\dir\\n.txt", "value is: 3 [a, b] \"quoted\" C:\\dir\\n.txt"},
        {"caf\xC3\xA9 \xE2\x9C\x93", "caf\xC3\xA9 \xE2\x9C\x93"},
        {"line1\ninfo open address: forged", "line1\\ninfo open address: forged"},
        {"a\r\nb", "a\\r\\nb"},
        {"\n", "\\n"},
        {"tab\there", "tab\\x09here"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"\x1f\x7f", "\\x1f\\x7f"},
        {"~ \x80", "~ \x80"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Log::EscapeLine(c.text), c.written);
    }
}

class LogFileTest : public testsupport::TestFolderFixture {
protected:
    LogFileTest() : TestFolderFixture("log") {}
};

TEST_F(LogFileTest, EachMessageIsOneLineOfTheFileWhateverItHolds) {
    // The log's settings are shared by the whole process, so stderr and the listener are put back
    // at the end.
    Log::SetStderr(false);
    std::vector<std::string> heard;
    const int listener = Log::AddListener([&](LogLevel, std::string_view text) { heard.emplace_back(text); });
    ASSERT_TRUE(Log::OpenFile(Path("run.log").string()));
    Log::Debug("first\r\nerror forged");
    Log::Info("second\ninfo open address: forged\n");
    Log::Error("third");
    Log::CloseFile();
    Log::RemoveListener(listener);
    Log::SetStderr(true);

    // The trailing newline of the second message appears escaped, followed by the real line end.
    // The listener below gets the raw text.
    EXPECT_EQ(testsupport::ReadAll(Path("run.log")),
              "debug first\\r\\nerror forged\n"
              "info second\\ninfo open address: forged\\n\n"
              "error third\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"first\r\nerror forged", "second\ninfo open address: forged\n", "third"}));
}

}  // namespace
}  // namespace engine
