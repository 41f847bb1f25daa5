/*
 * Pins down the exact event names that CustomAnalytics sends and the log lines it writes around
 * them. A table of calls runs against a working service, and the whole captured log is compared
 * after each one. A second test makes the service throw and checks that the failure ends up in the
 * log instead of reaching the caller.
 */
#include "game/services/CustomAnalytics.h"

#include <functional>

#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

using CustomAnalyticsTest = fixtures::ServicesFixture;

// Each row: the call, then every line it writes. The "analytics: " lines are the service's
// own record of the event name actually sent.
TEST_F(CustomAnalyticsTest, EventNamesAndLogLinesFollowEachOperation) {
    // The call is stored as a function, so it runs only after the log has been emptied for its
    // row.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    // Rows differ in how spaces are treated. The two-argument start and the notification keep
    // them, the others turn each space into its own underscore without trimming or merging: " a  b
    // " with level 6 becomes "_a__b_" and gives "level_completed__a__b__6". An empty name still
    // leaves both separators, as in "level_started__7".
    const Case cases[] = {
        {"started GP_Pause/3",
         [] { CustomAnalytics::logLevelStarted("GP_Pause", "3"); },
         {"info level  GP_Pause", "info analytics: level_started_GP_Pause_3", "info Analytics: level_startedGP_Pause_3",
          "info Analytics: logLevelStarted:GP_Pause:3"}},
        {"started keeps the space of \"Play \"",
         [] { CustomAnalytics::logLevelStarted("Play ", ""); },
         {"info level  Play ", "info analytics: level_started_Play _", "info Analytics: level_startedPlay _",
          "info Analytics: logLevelStarted:Play :"}},
        {"started with an empty level",
         [] { CustomAnalytics::logLevelStarted("", "7"); },
         {"info level  ", "info analytics: level_started__7", "info Analytics: level_started_7",
          "info Analytics: logLevelStarted::7"}},
        {"notification opened",
         [] { CustomAnalytics::logNotificationOpened("Notification_Opened"); },
         {"info level  Notification_Opened", "info analytics: Open_Notification_Opened",
          "info Analytics: Open_Notification_Opened"}},
        {"notification keeps spaces",
         [] { CustomAnalytics::logNotificationOpened("a b"); },
         {"info level  a b", "info analytics: Open_a b", "info Analytics: Open_a b"}},
        {"started in a world replaces spaces",
         [] { CustomAnalytics::logLevelStarted("Downtown", "City Park", "4"); },
         {"info analytics: level_started_City_Park_4", "info Analytics: level_startedCity_Park_4"}},
        {"failed City Park/2",
         [] { CustomAnalytics::logLevelFailed("City Park", "2"); },
         {"info analytics: level_failed_City_Park_2", "info Analytics: level_failed_City_Park_2"}},
        {"failed in a world names the world in its last line only",
         [] { CustomAnalytics::logLevelFailed("Down town", "City Park", "2"); },
         {"info analytics: level_failed_City_Park_2", "info Analytics: level_failed_City_Park_2",
          "info Analytics: logLevelFailed:Down town:City_Park:2"}},
        {"completed",
         [] { CustomAnalytics::logLevelCompleted("City Park", "5"); },
         {"info analytics: level_completed_City_Park_5", "info Analytics: level_completed_City_Park_5"}},
        {"completed in a world",
         [] { CustomAnalytics::logLevelCompleted("Downtown", " a  b ", "6"); },
         {"info analytics: level_completed__a__b__6", "info Analytics: level_completed__a__b__6"}},
        {"design event a b c",
         [] { CustomAnalytics::logDesignEvent("a b c"); },
         {"info analytics: a_b_c", "info Analytics: a_b_c"}},
    };
    for (const Case& c : cases) {
        lines.clear();
        c.call();
        // Comparing the full list also catches an extra line or a changed order, not just a
        // missing one.
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST_F(CustomAnalyticsTest, AServiceFailureIsLoggedAndTheCallerGoesOn) {
    sdk::Analytics::SetFailing(true);
    // The shared beginning of the failure line. Each check adds the name of the method that caught
    // the error and the closing bracket.
    const std::string failure =
        "info Analytics: Error in Analytics: std::runtime_error: analytics: service unavailable (at CustomAnalytics.";

    EXPECT_NO_THROW(CustomAnalytics::logLevelStarted("GP_Fail", "3"));
    // The "level" line is written before the event is sent, so it survives; the lines that
    // normally follow the sending are absent.
    EXPECT_EQ(lines, (std::vector<std::string>{"info level  GP_Fail", failure + "logLevelStarted)"}));

    lines.clear();
    EXPECT_NO_THROW(CustomAnalytics::logLevelFailed("World", "City Park", "2"));
    // The closing line that names the world is skipped as well, so the failure is all that this
    // overload logs.
    EXPECT_EQ(lines, std::vector<std::string>{failure + "logLevelFailed)"});

    sdk::Analytics::SetFailing(false);
    lines.clear();
    // A normal call after the failures shows that they leave nothing behind that would hold back
    // later events.
    CustomAnalytics::logDesignEvent("back again");
    EXPECT_EQ(lines, (std::vector<std::string>{"info analytics: back_again", "info Analytics: back_again"}));
}

}  // namespace
}  // namespace game
