/*
 * Each event first passes a process-wide failing switch, then goes to the log as an info line and
 * to a file as one JSON line. The switch takes its starting value from the environment and can be
 * changed at run time. While it is on, an event throws before either record is made.
 */
#include "sdk/analytics/Analytics.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace sdk {
namespace {

bool FailingFromEnvironment() {
    const char* value = std::getenv("ZELVORA_ANALYTICS_FAIL");
    return value != nullptr && std::string_view(value) == "1";
}

// A local static, so the environment is read once, on first use; returning a reference lets
// SetFailing overwrite that value.
bool& Failing() {
    static bool failing = FailingFromEnvironment();
    return failing;
}

// Formats the device clock as "YYYY-MM-DDTHH:MM:SS.mmm".
std::string LocalTimestamp() {
    engine::LocalDateTime now = engine::Platform::NowLocal();
    char text[40];
    // Integer division cuts to whole milliseconds: 987654321 ns gives 987.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second, now.nanosecond / 1000000);
    return text;
}

void AppendEventLine(const std::string& name) {
    // Declared outside the try so the handler can name it; it is still empty if EventFilePath
    // threw.
    std::string path;
    try {
        path = Analytics::EventFilePath();
        nlohmann::json line = {{"name", name}, {"time", LocalTimestamp()}};
        std::ofstream file(path, std::ios::out | std::ios::app);
        // A failed open makes the stream test false, so nothing is written and the error line
        // follows.
        if (file) file << line.dump() << '\n';
        if (!file) engine::Log::Error("analytics: cannot write " + path);
    } catch (const std::exception& e) {
        engine::Log::Error("analytics: cannot write " + (path.empty() ? std::string("analytics.jsonl") : path) +
                           ": " + e.what());
    }
}

}  // namespace

void Analytics::LogEvent(const std::string& name) {
    if (Failing()) throw std::runtime_error("analytics: service unavailable");
    engine::Log::Info("analytics: " + name);
    AppendEventLine(name);
}

void Analytics::SetFailing(bool failing) { Failing() = failing; }

bool Analytics::IsFailing() { return Failing(); }

std::string Analytics::EventFilePath() { return engine::Platform::DataFolder() + "analytics.jsonl"; }

}  // namespace sdk
