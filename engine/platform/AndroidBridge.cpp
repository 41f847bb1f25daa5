/*
 * Answers a small set of Android calls on the desktop by comparing class name, method name and
 * argument count, and throws for whatever does not match. An intent object gathers its action,
 * type and extras through the text form of Call. The activity's object form of Call then hands
 * that intent to StartActivity, so the intent must be filled in first. StartActivity logs it and,
 * when windowed, copies its text to the clipboard. Whether a start is forced to fail comes from
 * one override shared by the whole process, or else from the environment.
 */
#include "engine/platform/AndroidBridge.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

constexpr std::string_view kIntentClass = "android.content.Intent";
constexpr std::string_view kActivityClass = "android.app.Activity";

// Three states: unset leaves the decision to the environment, while true or false, once stored by
// SetFailing, overrides it.
std::optional<bool>& FailingOverride() {
    static std::optional<bool> failing;
    return failing;
}

// Writes a text on one log line: backslashes, line breaks and quotes are escaped.
std::string OneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            // Escaped too, so a backslash followed by the letter n in the text stays distinct from
            // a real line break.
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

AndroidJavaObject::AndroidJavaObject(std::string className) : className_(std::move(className)) {
    // The checks read className_, so they can only run after the initializer has stored it.
    if (!IsIntent() && !IsActivity()) throw AndroidException("android: no class " + className_);
}

bool AndroidJavaObject::IsIntent() const { return className_ == kIntentClass; }
bool AndroidJavaObject::IsActivity() const { return className_ == kActivityClass; }

void AndroidJavaObject::Call(std::string_view method, std::initializer_list<std::string_view> arguments) {
    std::vector<std::string> args(arguments.begin(), arguments.end());
    if (IsIntent() && method == "setAction" && args.size() == 1) {
        action_ = args[0];
    } else if (IsIntent() && method == "setType" && args.size() == 1) {
        type_ = args[0];
    } else if (IsIntent() && method == "putExtra" && args.size() == 2) {
        // Appended without looking for the key: a repeated key keeps both entries, in call order.
        extras_.emplace_back(args[0], args[1]);
    } else {
        throw AndroidException("android: " + className_ + " has no method " + std::string(method) + " with " +
                               std::to_string(args.size()) + " text arguments");
    }
}

void AndroidJavaObject::Call(std::string_view method, const AndroidJavaObject& argument) {
    if (IsActivity() && method == "startActivity" && argument.IsIntent()) {
        StartActivity(argument);
        return;
    }
    throw AndroidException("android: " + className_ + " has no method " + std::string(method) + " taking " +
                           argument.className());
}

std::string AndroidJavaObject::GetStatic(std::string_view className, std::string_view field) {
    if (className == kIntentClass) {
        if (field == "ACTION_SEND") return "android.intent.action.SEND";
        if (field == "EXTRA_TEXT") return "android.intent.extra.TEXT";
    }
    throw AndroidException("android: no static field " + std::string(field) + " in " + std::string(className));
}

void AndroidJavaObject::StartActivity(const AndroidJavaObject& intent) const {
    // Tested before anything is logged or copied, so a forced failure leaves no trace of the
    // intent.
    if (AndroidBridge::Failing()) throw AndroidException("android: startActivity failed");
    if (intent.action().empty()) throw AndroidException("android: no activity handles an intent without an action");
    std::string line = "android: startActivity action=" + intent.action() + " type=" + intent.type();
    for (const auto& [key, value] : intent.extras()) line += " extra " + key + "=\"" + OneLine(value) + "\"";
    Log::Debug(line);
    if (Platform::Headless()) return;
    // The desktop has no share sheet: the shared text goes to the clipboard instead.
    for (const auto& [key, value] : intent.extras()) {
        // Each matching extra replaces the clipboard, so with two text extras the later one stays.
        // A failed copy is only logged; the start still counts as done.
        if (key != GetStatic(kIntentClass, "EXTRA_TEXT")) continue;
        if (SDL_SetClipboardText(value.c_str()) != 0) {
            Log::Error("android: could not copy the shared text to the clipboard: " + std::string(SDL_GetError()));
        }
    }
}

AndroidJavaObject AndroidBridge::CurrentActivity() { return AndroidJavaObject(std::string(kActivityClass)); }

void AndroidBridge::SetFailing(bool failing) { FailingOverride() = failing; }

bool AndroidBridge::Failing() {
    // A stored false also wins, even when the environment variable asks for a failure.
    if (FailingOverride().has_value()) return *FailingOverride();
    const char* value = std::getenv("ZELVORA_ANDROID_FAIL");
    return value != nullptr && std::string_view(value) == "startActivity";
}

}  // namespace engine
