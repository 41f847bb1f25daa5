/*
 * Drives push messages from their arrival, queued directly or dropped as files in the inbox
 * folder, through the MessagingInitial component to the log, analytics and opened addresses. Most
 * tests load a scene holding only that component, run frames so it can get ready, note the length
 * of the log, and compare what is written after that point. The last test calls the message parser
 * alone. Push keeps state outside the fixture, so it is reset around each test and installed anew
 * into each engine.
 */
#include "sdk/push/Push.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/services/MessagingInitial.h"
#include "sdk/analytics/Analytics.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScene = R"({"scene": "Push", "objects": [
  {"name": "Messaging", "components": [{"type": "MessagingInitial"}]}]})";

class PushTest : public fixtures::ServicesFixture {
protected:
    // Install needs the engine, so the base set-up comes first; tear-down runs the other way round
    // and resets Push before the base fixture cleans up.
    void SetUp() override {
        ServicesFixture::SetUp();
        sdk::Push::Reset();
        sdk::Push::Install(*engine_);
    }
    void TearDown() override {
        sdk::Push::Reset();
        ServicesFixture::TearDown();
    }

    // The lines written since `from` that the messaging component or analytics wrote.
    std::vector<std::string> Since(std::size_t from) const {
        // The filter works on line starts. "error Received" covers sender, value and registration
        // token lines alike, while other push errors, such as a rejected inbox file, are left out
        // and must be looked for in lines directly.
        std::vector<std::string> found;
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].rfind("error Received", 0) == 0 || lines[i].rfind("info analytics: ", 0) == 0 ||
                lines[i].rfind("info open address: ", 0) == 0 || lines[i].rfind("error push: not opening", 0) == 0) {
                found.push_back(lines[i]);
            }
        }
        return found;
    }
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

using LineList = std::vector<std::string>;

TEST_F(PushTest, MessagesAreHandledAsTheirNotificationSays) {
    struct Case {
        const char* name;
        sdk::PushMessage message;
        LineList expected;
    };
    // Each message gives a sender line, a line with all values and one analytics event. A tapped
    // one then gives three lines per value: the value, the click, and the opening or its refusal,
    // so two values make 3 + 2 * 3 = 9 lines. One received while running gives only the value line
    // for each, and an empty map ends after the first three.
    const Case cases[] = {
        {"tapped, two values",
         {"sender-1", {{"link", "https://example.com/a"}, {"other", "http://example.com/c"}}, true},
         {"error Received a new message from: sender-1",
          "error Received a new message Data Value: [https://example.com/a, http://example.com/c]",
          "info analytics: Open_Notification_Opened",
          "error Received a new message Data Value: https://example.com/a", "info analytics: Open_Click",
          "info open address: https://example.com/a",
          "error Received a new message Data Value: http://example.com/c", "info analytics: Open_Click",
          "info open address: http://example.com/c"}},
        {"tapped, values that are not web addresses",
         {"sender-4", {{"a", "file:///etc/passwd"}, {"b", "javascript:alert(1)"}, {"c", "--help"},
                       {"d", "market://details?id=x"}}, true},
         {"error Received a new message from: sender-4",
          "error Received a new message Data Value: [file:///etc/passwd, javascript:alert(1), --help, "
          "market://details?id=x]",
          "info analytics: Open_Notification_Opened",
          "error Received a new message Data Value: file:///etc/passwd", "info analytics: Open_Click",
          "error push: not opening \"file:///etc/passwd\": only http and https addresses are opened",
          "error Received a new message Data Value: javascript:alert(1)", "info analytics: Open_Click",
          "error push: not opening \"javascript:alert(1)\": only http and https addresses are opened",
          "error Received a new message Data Value: --help", "info analytics: Open_Click",
          "error push: not opening \"--help\": only http and https addresses are opened",
          "error Received a new message Data Value: market://details?id=x", "info analytics: Open_Click",
          "error push: not opening \"market://details?id=x\": only http and https addresses are opened"}},
        {"received while running",
         {"sender-2", {{"link", "https://example.com/b"}}, false},
         {"error Received a new message from: sender-2", "error Received a new message Data Value: [https://example.com/b]",
          "info analytics: Open_Notification_Received", "error Received a new message Data Value: https://example.com/b"}},
        {"empty map",
         {"sender-3", {}, true},
         {"error Received a new message from: sender-3", "error Received a new message Data Value: []",
          "info analytics: Open_Notification_Opened"}},
    };
    LoadScene(kScene);
    RunFrames(2);
    // The component reports readiness at error level too. Without this check, a component that
    // never subscribed would show up only as confusing mismatches in the cases below.
    ASSERT_TRUE(Logged("error Push messaging is ready for use."));
    ASSERT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("error Received Registration Token: zelvora-", 0) == 0;
    }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before queueing, so each case sees its own lines only; a single frame must be
        // enough to handle the message.
        std::size_t from = lines.size();
        sdk::Push::Queue(c.message);
        RunFrames(1);
        EXPECT_EQ(Since(from), c.expected);
    }
}

TEST_F(PushTest, FilesDroppedInTheInboxAreHandledInOrderAndRemoved) {
    LoadScene(kScene);
    RunFrames(2);
    fs::create_directories(sdk::Push::InboxFolder());
    // The files are written as b, a, c but expected as a, b, so they are handled by name and not
    // by creation. The names are appended without a separator, so InboxFolder() has to end in one.
    std::ofstream(sdk::Push::InboxFolder() + "b.json") << R"({"sender": "second", "data": {"z": "1", "a": "2"}, "opened": false})";
    std::ofstream(sdk::Push::InboxFolder() + "a.json") << R"({"sender": "first", "data": {}, "opened": false})";
    std::ofstream(sdk::Push::InboxFolder() + "c.json") << R"({"sender": 5})";
    std::size_t from = lines.size();
    RunFrames(30);
    LineList got = Since(from);
    // The first message has no data and gives 3 lines; the second gives 3 plus one for each of its
    // two values, 5 in all. The file c.json, whose sender is a number, adds none here.
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0], "error Received a new message from: first");
    EXPECT_EQ(got[3], "error Received a new message from: second");
    // Index 3 follows the three lines of the first message. In the next line, sorting by key would
    // put "a" before "z" and give [2, 1].
    EXPECT_EQ(got[4], "error Received a new message Data Value: [1, 2]");  // the file's order
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("error push: ") == 0 && line.find("c.json") != std::string::npos;
    }));
    // The rejected file must be gone as well, or it would be reported again and again.
    EXPECT_TRUE(fs::is_empty(sdk::Push::InboxFolder()));
}

TEST_F(PushTest, ASymbolicLinkInTheInboxIsRefusedUnreadAndRemoved) {
    LoadScene(kScene);
    RunFrames(2);
    fs::create_directories(sdk::Push::InboxFolder());
    const fs::path outside = DataFolder() / "outside.json";
    // The target is a valid, tapped message, so reading it through the link would leave lines that
    // Since finds.
    std::ofstream(outside) << R"({"sender": "linked", "data": {"link": "https://example.com/l"}, "opened": true})";
    const std::string link = sdk::Push::InboxFolder() + "link.json";
    fs::create_symlink(outside, link);
    std::size_t from = lines.size();
    RunFrames(30);
    EXPECT_EQ(Since(from), LineList{});
    std::vector<std::string> errors;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].rfind("error ", 0) == 0) errors.push_back(lines[i]);
    }
    EXPECT_EQ(errors, LineList{"error push: the push message " + link + " is a symbolic link; it is not read"});
    // symlink_status looks at the link itself. A plain exists follows it, and would miss a link
    // left behind with its target deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(PushTest, AFailedCheckHandlesNoTokenAndNoMessage) {
    // Set before the scene loads, so the component's dependency check already meets the failure.
    sdk::Push::SetFailing(sdk::DependencyStatus::UnavailableMissing);
    LoadScene(kScene);
    sdk::Push::Queue({"sender", {{"link", "https://example.com"}}, true});
    RunFrames(10);
    EXPECT_TRUE(Logged("error Push messaging is not available and must not be used."));
    EXPECT_TRUE(Logged("error Could not resolve all push messaging dependencies: UnavailableMissing"));
    // Searching from the first line also rules out a registration token, since that line starts
    // with "error Received" too.
    EXPECT_EQ(Since(0), LineList{});
    for (const std::string& line : lines) EXPECT_EQ(line.find("push: token"), std::string::npos);
}

TEST_F(PushTest, DestroyingTheComponentUnsubscribesItsHandlers) {
    LoadScene(kScene);
    RunFrames(2);
    engine::Destroy(Object("/Messaging"));
    // Gives the destruction a frame to finish before the message is queued; a handler still
    // subscribed would then log the sender.
    RunFrames(1);
    std::size_t from = lines.size();
    sdk::Push::Queue({"late", {{"k", "v"}}, true});
    RunFrames(2);
    EXPECT_EQ(Since(from), LineList{});
}

TEST_F(PushTest, MessageFilesAreCheckedFieldByField) {
    struct Case {
        const char* json;
        bool valid;
    };
    // Every field may be missing, but one that is present must have the right type: data values
    // are strings and opened is a boolean. Unknown fields, a top level that is not an object and
    // cut-off JSON are refused.
    const Case cases[] = {
        {R"({"sender": "s", "data": {"a": "b"}, "opened": true})", true},
        {R"({})", true},
        {R"([1, 2])", false},
        {R"({"sender": "s", "data": {"a": 3}})", false},
        {R"({"opened": "yes"})", false},
        {R"({"sender": "s", "extra": 1})", false},
        {R"({"sender": )", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(sdk::Push::ParseMessage(c.json, error).has_value(), c.valid);
        // The error text is empty exactly when a message is returned, so a refusal always comes
        // with a reason.
        EXPECT_EQ(error.empty(), c.valid);
    }
}

}  // namespace
}  // namespace game
