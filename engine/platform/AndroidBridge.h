#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Raised when the Android side refuses a call: an unknown class, field or method, or an
// intent that no activity takes.
class AndroidException : public std::runtime_error {
public:
    explicit AndroidException(const std::string& what) : std::runtime_error(what) {}
};

// A Java object on the Android side, reached through the bridge. This desktop stand-in
// knows the classes the game uses: "android.content.Intent", whose action, type and text
// extras it keeps, and the current activity ("android.app.Activity").
class AndroidJavaObject {
public:
    // Creates an object of the named class; throws AndroidException for a class the bridge
    // does not know.
    explicit AndroidJavaObject(std::string className);

    const std::string& className() const { return className_; }
    // Calls a method with text arguments: "setAction" (action), "setType" (type) and
    // "putExtra" (key, text) of an intent. Throws AndroidException for anything else.
    void Call(std::string_view method, std::initializer_list<std::string_view> arguments);
    // Calls a method with an object argument: "startActivity" (intent) of the activity.
    // Throws AndroidException when the intent cannot be started.
    void Call(std::string_view method, const AndroidJavaObject& argument);

    // Reads a static text field of a class: "ACTION_SEND" and "EXTRA_TEXT" of the intent class.
    static std::string GetStatic(std::string_view className, std::string_view field);

    // What an intent carries.
    const std::string& action() const { return action_; }
    const std::string& type() const { return type_; }
    const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }

private:
    bool IsIntent() const;
    bool IsActivity() const;
    void StartActivity(const AndroidJavaObject& intent) const;

    std::string className_;
    std::string action_;
    std::string type_;
    std::vector<std::pair<std::string, std::string>> extras_;
};

// The bridge to the Android runtime. On the desktop, starting an intent writes it to the
// debug log as one line ("android: startActivity action=... type=... extra ...=\"...\", line
// breaks written as \n) and, when windowed, copies its text extra to the clipboard.
class AndroidBridge {
public:
    // Returns the game's current activity.
    static AndroidJavaObject CurrentActivity();
    // Makes every later startActivity fail (tests); ZELVORA_ANDROID_FAIL=startActivity in
    // the environment does the same for a whole run.
    static void SetFailing(bool failing);
    static bool Failing();
};

}  // namespace engine
