#pragma once

#include <string>

namespace game {

// Turns game moments into bare event names for the analytics service, mirrors each send in
// the info log, and logs and swallows every failure of the service so that analytics never
// breaks the game. Numbers arrive already written in decimal.
class CustomAnalytics {
public:
    // The cached consent value; -1 until first read.
    inline static int ConsentValue = -1;

    // Sends "level_started_<level>_<levelNo>", keeping the spaces of `level`.
    static void logLevelStarted(const std::string& level, const std::string& levelNo);
    // Sends "Open_<level>".
    static void logNotificationOpened(const std::string& level);
    // Sends "level_started_<level>_<levelNo>" with the spaces of `level` made underscores.
    static void logLevelStarted(const std::string& world, const std::string& level, const std::string& levelNo);
    // Sends "level_failed_<level>_<levelNo>" with the spaces of `level` made underscores.
    static void logLevelFailed(const std::string& level, const std::string& levelNo);
    static void logLevelFailed(const std::string& world, const std::string& level, const std::string& levelNo);
    // Sends "level_completed_<level>_<levelNo>" with the spaces of `level` made underscores.
    static void logLevelCompleted(const std::string& level, const std::string& levelNo);
    static void logLevelCompleted(const std::string& world, const std::string& level, const std::string& levelNo);
    // Sends the event name with its spaces made underscores.
    static void logDesignEvent(const std::string& eventName);

private:
    // Returns the cached consent value, reloading "ConsentValue" while it is 1 or less.
    static int getConsentValue();
};

}  // namespace game
