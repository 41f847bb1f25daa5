#pragma once

#include <string>

namespace sdk {

// The analytics service stand-in: records each event as an info line and as one JSON line
// {"name", "time"} in "analytics.jsonl" of the data folder.
class Analytics {
public:
    // Logs an event by name; throws std::runtime_error while the service is failing. A file
    // that cannot be written costs an error line, never a throw.
    static void LogEvent(const std::string& name);

    // Makes every later LogEvent fail (or succeed again). At start-up the service fails when
    // the environment sets ZELVORA_ANALYTICS_FAIL=1.
    static void SetFailing(bool failing);
    static bool IsFailing();

    // Returns the file events are appended to.
    static std::string EventFilePath();
};

}  // namespace sdk
