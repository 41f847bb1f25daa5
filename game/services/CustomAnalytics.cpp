/*
 * Builds an event name from its arguments, sends it, and then writes the info lines that mirror
 * it. The name is put together before the send, and the send and its mirror lines run inside
 * Protected, which turns an exception into a single log line. The overloads with a world argument
 * send the same form of name as the shorter ones; the world never becomes part of an event.
 */
#include "game/services/CustomAnalytics.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "sdk/analytics/Analytics.h"

namespace game {
namespace {

// Replaces spaces only, one for one: "World 1" becomes "World_1", and two spaces in a row give two
// underscores.
std::string Underscored(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// Returns the full C++ name of the exception being handled ("std::runtime_error").
std::string CurrentFailureKind() {
    // The ABI call gives null when no exception is being handled.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return "unknown";
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free,
    // not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                std::free);
    // Falls back to the raw type name when demangling fails, so the log line still names a type.
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

// Describes the exception being handled on one line: its kind, its message and, in place
// of a stack trace, the operation it ended.
std::string DescribeCurrentFailure(std::string_view operation) {
    // Must run inside a catch block: the bare throw raises the current exception again to sort it
    // by type, and with none in flight it would end the program. Once the inner handler is left,
    // the original exception is current again, so CurrentFailureKind below still sees it.
    std::string message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "(no message)";
    }
    return CurrentFailureKind() + ": " + message + " (at CustomAnalytics." + std::string(operation) + ")";
}

// Runs the send and the lines after it; a failure skips the rest and is logged at info level.
template <class F>
void Protected(std::string_view operation, F&& body) {
    // The body runs in order, so when the send throws, its mirror lines are not written and the
    // log shows only the failure. Nothing is rethrown, and the caller carries on.
    try {
        body();
    } catch (...) {
        engine::Log::Info("Analytics: Error in Analytics: " + DescribeCurrentFailure(operation));
    }
}

}  // namespace

// For "Spin" and "GetFreeTurn" the event is "level_started_Spin_GetFreeTurn", while the first
// mirror line reads "level_startedSpin_GetFreeTurn"; search the log for that form.
void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
    const std::string event = "level_started_" + level + "_" + levelNo;
    engine::Log::Info("level  " + level);
    Protected("logLevelStarted", [&] {
        sdk::Analytics::LogEvent(event);
        engine::Log::Info("Analytics: level_started" + level + "_" + levelNo);
        engine::Log::Info("Analytics: logLevelStarted:" + level + ":" + levelNo);
    });
}

// The text is used as it is, so "Click" is sent as "Open_Click" and any spaces would stay.
void CustomAnalytics::logNotificationOpened(const std::string& level) {
    const std::string event = "Open_" + level;
    engine::Log::Info("level  " + level);
    Protected("logNotificationOpened", [&] {
        sdk::Analytics::LogEvent(event);
        engine::Log::Info("Analytics: " + event);
    });
}

// Three arguments select this overload, which differs from the two-argument one in replacing the
// spaces of `level`.
void CustomAnalytics::logLevelStarted(const std::string& /*world*/, const std::string& level,
                                      const std::string& levelNo) {
    const std::string underscored = Underscored(level);
    Protected("logLevelStarted", [&] {
        sdk::Analytics::LogEvent("level_started_" + underscored + "_" + levelNo);
        engine::Log::Info("Analytics: level_started" + underscored + "_" + levelNo);
    });
}

// Only `level` has its spaces replaced: "World 1" and "3" give "level_failed_World_1_3".
void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
    const std::string event = "level_failed_" + Underscored(level) + "_" + levelNo;
    Protected("logLevelFailed", [&] {
        sdk::Analytics::LogEvent(event);
        engine::Log::Info("Analytics: " + event);
    });
}

// `world` appears only in the last log line, not in the event.
void CustomAnalytics::logLevelFailed(const std::string& world, const std::string& level,
                                     const std::string& levelNo) {
    const std::string underscored = Underscored(level);
    const std::string event = "level_failed_" + underscored + "_" + levelNo;
    Protected("logLevelFailed", [&] {
        sdk::Analytics::LogEvent(event);
        engine::Log::Info("Analytics: " + event);
        engine::Log::Info("Analytics: logLevelFailed:" + world + ":" + underscored + ":" + levelNo);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
    const std::string event = "level_completed_" + Underscored(level) + "_" + levelNo;
    Protected("logLevelCompleted", [&] {
        sdk::Analytics::LogEvent(event);
        engine::Log::Info("Analytics: " + event);
    });
}

void CustomAnalytics::logLevelCompleted(const std::string& /*world*/, const std::string& level,
                                        const std::string& levelNo) {
    logLevelCompleted(level, levelNo);
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
    const std::string event = Underscored(eventName);
    Protected("logDesignEvent", [&] {
        sdk::Analytics::LogEvent(event);
        engine::Log::Info("Analytics: " + event);
    });
}

int CustomAnalytics::getConsentValue() {
    if (ConsentValue <= 1) ConsentValue = engine::Prefs::GetInt(keys::kConsentValue, 0);
    return ConsentValue;
}

}  // namespace game
