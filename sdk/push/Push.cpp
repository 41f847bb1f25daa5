/*
 * An asynchronous dependency check opens the gate to everything else: until one passes, no token
 * is issued and no message is handed out. Pump drives the work once per frame, in a fixed order:
 * finished checks, then the token, then the inbox folder, then the message queue. Messages from
 * files and from Queue meet in that one queue and leave it oldest first. Handlers, checks, queue
 * and failure setting live in one process-wide state that Reset replaces.
 */
#include "sdk/push/Push.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace sdk {
namespace {

// Indexed by the numeric value of DependencyStatus, so the order here must match the enum.
constexpr std::array<std::string_view, 8> kStatusNames = {
    "Available",           "UnavailableDisabled",       "UnavailableInvalid",  "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther"};

// How often the inbox folder is looked at, in unscaled seconds.
constexpr double kInboxInterval = 0.25;
// Largest message file read, in bytes.
constexpr std::uintmax_t kMaxMessageBytes = 64 * 1024;

// A check under way and what to call with its result. The future makes it move-only.
struct PendingCheck {
    std::future<DependencyStatus> status;
    std::function<void(DependencyStatus)> continuation;
};

// It has no lock: the check's worker gets a copy of the failure setting and touches nothing here.
struct PushState {
    std::optional<DependencyStatus> failing;
    std::vector<PendingCheck> checks;
    bool ready = false;
    bool tokenIssued = false;
    // Token and message handlers draw from this one counter, so an id belongs to one list only,
    // and 0 is never handed out.
    int nextId = 1;
    std::vector<std::pair<int, Push::TokenHandler>> tokenHandlers;
    std::vector<std::pair<int, Push::MessageHandler>> messageHandlers;
    std::deque<PushMessage> queue;
    double nextInboxLook = 0;
    std::set<std::string> unreadable;  // inbox files that could not be removed or parsed
};

// Declared ahead because State() calls it while building its static. It must not call State()
// itself: re-entering a static's initialisation is undefined behaviour.
std::optional<DependencyStatus> FailingFromEnvironment();

PushState& State() {
    static PushState state = [] {
        PushState fresh;
        fresh.failing = FailingFromEnvironment();
        return fresh;
    }();
    return state;
}

// Unset, empty, "Available" and "0" all mean that the check passes. "3" gives UnavailableMissing,
// and an unknown word still fails the check, as UnavailableOther.
std::optional<DependencyStatus> FailingFromEnvironment() {
    const char* value = std::getenv("ZELVORA_PUSH_FAIL");
    if (!value || !*value) return std::nullopt;
    std::optional<DependencyStatus> status = Push::ParseStatus(value);
    if (!status) {
        engine::Log::Error("push: unknown ZELVORA_PUSH_FAIL value " + std::string(value) + ", using UnavailableOther");
        return DependencyStatus::UnavailableOther;
    }
    if (*status == DependencyStatus::Available) return std::nullopt;
    return status;
}

// A stable token for this installation, from the data folder's path.
std::string MakeToken() {
    std::uint64_t hash = 1469598103934665603ull;
    // The cast keeps bytes above 127 from being sign-extended, so the result does not depend on
    // whether char is signed.
    for (char c : engine::Platform::DataFolder()) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    static const char* kHex = "0123456789abcdef";
    std::string token = "zelvora-";
    // Takes four bits at a time from the top, which gives exactly 16 digits with leading zeros
    // kept.
    for (int shift = 60; shift >= 0; shift -= 4) token += kHex[(hash >> shift) & 0xf];
    return token;
}

// Reads an inbox file without following a symbolic link: anyone who can write the folder
// could otherwise point a message at any file this program may read.
std::optional<std::string> ReadInboxFile(const std::string& path, std::string& error) {
    // O_NOFOLLOW makes a symbolic link fail with ELOOP. O_NONBLOCK keeps the open from hanging on
    // a named pipe that has no writer; the pipe is then refused below as not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ELOOP ? "the push message " + path + " is a symbolic link; it is not read"
                               : "cannot read the push message " + path;
        return std::nullopt;
    }
    std::string text;
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read the push message " + path;
    } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxMessageBytes) {
        error = "the push message " + path + " is too large";
    } else {
        char buffer[4096];
        ssize_t got = 0;
        // The size is checked again while reading because the file may grow after fstat. Exactly
        // 65536 bytes is accepted; past that the loop stops, with at most one extra buffer of 4096
        // bytes held.
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMaxMessageBytes) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        if (got < 0) error = "cannot read the push message " + path;
        if (text.size() > kMaxMessageBytes) error = "the push message " + path + " is too large";
    }
    ::close(fd);
    // The error text doubles as the failure flag, so the caller must pass it in empty.
    if (!error.empty()) return std::nullopt;
    return text;
}

std::optional<PushMessage> LoadInboxFile(const std::string& path, std::string& error) {
    std::optional<std::string> text = ReadInboxFile(path, error);
    if (!text) return std::nullopt;
    std::optional<PushMessage> message = Push::ParseMessage(*text, error);
    // Parse errors do not name the file, so the path is added here; the errors of ReadInboxFile
    // already carry it.
    if (!message) error = path + ": " + error;
    return message;
}

void Deliver(const PushMessage& message) {
    engine::Log::Info("push: message from " + message.from);
    // Copied, so that a handler may unsubscribe while it runs.
    auto handlers = State().messageHandlers;
    MessageReceivedEventArgs args{message};
    // The copy also means that a handler removed by an earlier one in this round still gets this
    // message, and one added during the round waits for the next.
    for (auto& [id, handler] : handlers) handler(Push::kSender, args);
}

// Moves message files from the folder into the queue. Each file is read first, then removed, and
// queued only if both worked.
void ReadInbox() {
    PushState& state = State();
    std::error_code code;
    const std::filesystem::path folder(Push::InboxFolder());
    if (!std::filesystem::is_directory(folder, code)) return;
    // Paths are gathered before anything is removed, so the folder does not change under the
    // iterator.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        // A symbolic link is taken too, so that reading refuses it with its error line.
        if (entry.path().extension() == ".json" && (entry.is_symlink(code) || entry.is_regular_file(code)) &&
            !state.unreadable.contains(entry.path().string())) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes delivery follow the file names. The comparison
    // is textual, so "10.json" comes before "9.json".
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::string error;
        std::optional<PushMessage> message = LoadInboxFile(file.string(), error);
        // A file that stays on disk is not queued even if it parsed, and its path is remembered.
        // Otherwise the same message or error would come back at every look, four times a second.
        if (!std::filesystem::remove(file, code) || code) {
            engine::Log::Error("push: cannot remove the message file " + file.string());
            state.unreadable.insert(file.string());
            continue;
        }
        // Reached only after removal, so a malformed file costs one error line and is gone.
        if (!message) {
            engine::Log::Error("push: " + error);
            continue;
        }
        state.queue.push_back(std::move(*message));
    }
}

// Ties Pump to the engine's input phase. It keeps a reference, so the engine must outlive it.
class PushSystem : public engine::EngineSystem {
public:
    explicit PushSystem(engine::Engine& engine) : engine_(engine) {}
    void Input() override { Push::Pump(engine_.time().unscaledTime); }

private:
    engine::Engine& engine_;
};

}  // namespace

void Push::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // Read on the calling thread and captured by value: a later SetFailing does not change a check
    // already started.
    std::optional<DependencyStatus> failing = State().failing;
    PendingCheck check;
    check.status = std::async(std::launch::async, [failing] { return failing.value_or(DependencyStatus::Available); });
    check.continuation = std::move(continuation);
    State().checks.push_back(std::move(check));
}

int Push::AddTokenReceived(TokenHandler handler) {
    int id = State().nextId++;
    State().tokenHandlers.emplace_back(id, std::move(handler));
    return id;
}

void Push::RemoveTokenReceived(int id) {
    // Safe to call from inside a handler, because Pump and Deliver loop over copies of the lists.
    std::erase_if(State().tokenHandlers, [id](const auto& entry) { return entry.first == id; });
}

int Push::AddMessageReceived(MessageHandler handler) {
    int id = State().nextId++;
    State().messageHandlers.emplace_back(id, std::move(handler));
    return id;
}

void Push::RemoveMessageReceived(int id) {
    std::erase_if(State().messageHandlers, [id](const auto& entry) { return entry.first == id; });
}

// Strict about names and types: one unknown field or wrong type rejects the whole message. No
// field is required, so {} gives a message with an empty sender, no data and notificationOpened
// false.
std::optional<PushMessage> Push::ParseMessage(std::string_view json, std::string& error) {
    // Kept in file order: the data values are handed out in the order they were written.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(json, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "a push message must be a JSON object";
        return std::nullopt;
    }
    PushMessage message;
    for (const auto& [key, value] : document.items()) {
        if (key == "sender") {
            if (!value.is_string()) {
                error = "\"sender\" must be a text";
                return std::nullopt;
            }
            message.from = value.get<std::string>();
        } else if (key == "opened") {
            if (!value.is_boolean()) {
                error = "\"opened\" must be true or false";
                return std::nullopt;
            }
            message.notificationOpened = value.get<bool>();
        } else if (key == "data") {
            if (!value.is_object()) {
                error = "\"data\" must be an object of texts";
                return std::nullopt;
            }
            for (const auto& [dataKey, dataValue] : value.items()) {
                if (!dataValue.is_string()) {
                    error = "data value \"" + dataKey + "\" must be a text";
                    return std::nullopt;
                }
                message.data.emplace_back(dataKey, dataValue.get<std::string>());
            }
        } else {
            error = "unknown push message field \"" + key + "\" (sender, data, opened)";
            return std::nullopt;
        }
    }
    return message;
}

// Unlike the inbox reader, this follows symbolic links and leaves the file in place.
std::optional<PushMessage> Push::LoadMessageFile(const std::string& path, std::string& error) {
    std::error_code code;
    std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code || !std::filesystem::is_regular_file(path, code)) {
        error = "cannot read the push message " + path;
        return std::nullopt;
    }
    if (size > kMaxMessageBytes) {
        error = "the push message " + path + " is too large";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a failed open, which sets the fail bit without the end-of-file bit.
    if (!in && !in.eof()) {
        error = "cannot read the push message " + path;
        return std::nullopt;
    }
    std::optional<PushMessage> message = ParseMessage(text, error);
    if (!message) error = path + ": " + error;
    return message;
}

void Push::Queue(PushMessage message) { State().queue.push_back(std::move(message)); }

std::string Push::InboxFolder() { return engine::Platform::DataFolder() + "push/"; }

void Push::Pump(double unscaledTime) {
    PushState& state = State();
    // Completed checks: their continuations run here, on the main thread.
    for (std::size_t i = 0; i < state.checks.size();) {
        PendingCheck& check = state.checks[i];
        // Headless skips the poll, so get() below blocks until the worker is done and the result
        // lands in the same frame on each run.
        bool done = engine::Platform::Headless() ||
                    check.status.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (!done) {
            ++i;
            continue;
        }
        DependencyStatus status = check.status.get();
        // The entry is taken out before the continuation runs, because a continuation may start
        // another check and the growing vector would leave the reference dangling.
        auto continuation = std::move(check.continuation);
        state.checks.erase(state.checks.begin() + static_cast<std::ptrdiff_t>(i));
        // Set before the continuation, which therefore already sees Ready() as true. A later
        // failed check does not clear it.
        if (status == DependencyStatus::Available) state.ready = true;
        if (continuation) {
            engine::Engine::Guard(nullptr, "push dependency check continuation", [&] { continuation(status); });
        }
    }
    if (!state.ready) return;
    // The token waits for a first handler and is issued once. The flag is set before the calls, so
    // handlers added afterwards are not called with it.
    if (!state.tokenIssued && !state.tokenHandlers.empty()) {
        state.tokenIssued = true;
        TokenReceivedEventArgs args{MakeToken()};
        engine::Log::Info("push: token " + args.token);
        auto handlers = state.tokenHandlers;
        for (auto& entry : handlers) {
            TokenHandler& handler = entry.second;
            engine::Engine::Guard(nullptr, "push token handler", [&] { handler(kSender, args); });
        }
    }
    // The first look happens at once, since nextInboxLook starts at 0. The small tolerance absorbs
    // rounding in summed frame times: with the next look due at 1.25, a frame at 1.2499999995
    // still counts.
    if (unscaledTime + 1e-9 >= state.nextInboxLook) {
        state.nextInboxLook = unscaledTime + kInboxInterval;
        ReadInbox();
    }
    // Without a handler, messages stay queued in memory, though their files are already gone.
    if (state.messageHandlers.empty()) return;
    while (!state.queue.empty()) {
        // Taken off the queue before delivery, so a handler may call Queue; what it adds is handed
        // out in this same loop.
        PushMessage message = std::move(state.queue.front());
        state.queue.pop_front();
        engine::Engine::Guard(nullptr, "push message handler", [&] { Deliver(message); });
    }
}

std::unique_ptr<engine::EngineSystem> Push::MakeSystem(engine::Engine& engine) {
    return std::make_unique<PushSystem>(engine);
}

void Push::SetFailing(std::optional<DependencyStatus> status) {
    // Available is stored as no failure, so both ways of asking for a pass end in the same state.
    if (status == DependencyStatus::Available) status.reset();
    State().failing = status;
}

std::optional<DependencyStatus> Push::ParseStatus(std::string_view text) {
    for (std::size_t i = 0; i < kStatusNames.size(); ++i) {
        // Names must match exactly, case included, and numbers must be plain decimal: "3" matches,
        // "03" does not.
        if (text == kStatusNames[i] || text == std::to_string(i)) return static_cast<DependencyStatus>(i);
    }
    return std::nullopt;
}

std::string_view Push::StatusName(DependencyStatus status) {
    // A negative value turns into a huge index here, so the range test below covers it too.
    auto index = static_cast<std::size_t>(status);
    return index < kStatusNames.size() ? kStatusNames[index] : std::string_view("Unknown");
}

bool Push::Ready() { return State().ready; }

void Push::Reset() {
    PushState& state = State();
    for (PendingCheck& check : state.checks) {
        // Waiting on a future without a shared state is undefined, hence the test.
        if (check.status.valid()) check.status.wait();
    }
    state = PushState{};
    // State() reads the environment only on first use, so it is read again here. Ids restart at 1,
    // so an id kept from before a reset may name a new handler.
    state.failing = FailingFromEnvironment();
}

}  // namespace sdk
