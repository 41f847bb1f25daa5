#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace sdk {

// Result of the push service's start-up check: Available (0) means it can be used.
enum class DependencyStatus : int {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// A push message: its sender, its data values in the order they came, and whether it reached
// the game because the player tapped its notification.
struct PushMessage {
    std::string from;
    std::vector<std::pair<std::string, std::string>> data;
    bool notificationOpened = false;
};

struct TokenReceivedEventArgs {
    std::string token;
};

struct MessageReceivedEventArgs {
    PushMessage message;
};

// The push-messaging stand-in. Start-up is an asynchronous dependency check whose completion
// continuation the service runs on the main thread, in the input phase of a frame. Once the
// check has passed, the service issues this installation's token ("push: token <t>") to the
// token handlers and hands messages to the message handlers, also on the main thread.
// Messages come from JSON files dropped into InboxFolder() (each file is removed once handed
// out; a symbolic link is removed unread, with an error line) and from Queue (the harness's
// --push). A message file is
//   {"sender": "...", "data": {"key": "value", ...}, "opened": true}
// Before the check has passed, messages wait; after a failed check none is ever handed out.
class Push {
public:
    using TokenHandler = std::function<void(const std::string& sender, const TokenReceivedEventArgs&)>;
    using MessageHandler = std::function<void(const std::string& sender, const MessageReceivedEventArgs&)>;

    // The sender named in every notification.
    static constexpr const char* kSender = "push";

    // Starts the dependency check on a worker; `continuation` gets its status on the main
    // thread once it has completed. ZELVORA_PUSH_FAIL (a status name or number) or SetFailing
    // makes the check fail.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

    // Subscribes a handler and returns its id; unsubscribing an unknown id does nothing.
    static int AddTokenReceived(TokenHandler handler);
    static void RemoveTokenReceived(int id);
    static int AddMessageReceived(MessageHandler handler);
    static void RemoveMessageReceived(int id);

    // Reads a message from its JSON text; nullopt with `error` set when it is not one.
    static std::optional<PushMessage> ParseMessage(std::string_view json, std::string& error);
    // Reads a message file; nullopt with `error` set when it cannot be read or parsed.
    static std::optional<PushMessage> LoadMessageFile(const std::string& path, std::string& error);
    // Queues a message for delivery once messaging is ready.
    static void Queue(PushMessage message);
    // The folder watched for message files: "push/" in the user data folder.
    static std::string InboxFolder();

    // Runs a completed check's continuation, issues the token, reads the inbox and hands out
    // the messages (called by the service's engine system each frame; headless, it waits for
    // a running check so that runs are repeatable).
    static void Pump(double unscaledTime);
    // Adds the service's engine system to an engine unless it has one.
    static void Install(engine::Engine& engine);

    // Makes the check fail with a status (nullopt: pass).
    static void SetFailing(std::optional<DependencyStatus> status);
    // Parses a status name ("UnavailableMissing") or number; nullopt when unknown.
    static std::optional<DependencyStatus> ParseStatus(std::string_view text);
    // Returns the status's name.
    static std::string_view StatusName(DependencyStatus status);
    // True once a check has passed.
    static bool Ready();
    // Waits for a running check, then forgets handlers, queue, token and failure setting, and
    // rereads the environment (tests).
    static void Reset();
};

}  // namespace sdk
