/*
 * Turns each message into one escaped line, writes it to stderr and the open file under a mutex,
 * then calls the listeners once the lock is released. Debug, Info and Error all go through Write.
 * The sinks and the listener list sit in one shared state, and the calls that change it take the
 * same mutex, so they can run while another thread logs.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool toStderr = true;
    int nextListenerId = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

// Takes the byte unsigned: as a negative char, a UTF-8 byte such as 0xc3 would test below 0x20 and
// be escaped.
bool NeedsEscape(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

}  // namespace

std::string Log::EscapeLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (!NeedsEscape(byte)) {
            out += c;
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            // High four bits first: 0x7f gives 7, then f.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "info";
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::vector<std::pair<int, Listener>> listeners;
    {
        std::lock_guard lock(state.mutex);
        std::string line = std::string(LevelName(level)) + " " + EscapeLine(text) + "\n";
        if (state.toStderr) std::fwrite(line.data(), 1, line.size(), stderr);
        if (state.file.is_open()) {
            state.file << line;
            // Flushed per line, so lines already logged do not wait in the stream's buffer if the
            // process dies.
            state.file.flush();
        }
        // The loop below walks this copy, so a listener may add or remove listeners while it runs.
        // One removed after this point still gets the current message.
        listeners = state.listeners;
    }
    // Listeners run outside the lock so that one may log in turn.
    for (auto& [id, listener] : listeners) listener(level, text);
}

bool Log::OpenFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Opening a stream that already has a file fails, so the old one is closed first.
    state.file.close();
    state.file.open(path, std::ios::out | std::ios::trunc);
    return state.file.is_open();
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.file.close();
}

void Log::SetStderr(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.toStderr = enabled;
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Ids count upwards and a removed one is not handed out again, so an old id cannot remove a
    // newer listener.
    int id = state.nextListenerId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
