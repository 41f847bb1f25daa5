#include "engine/platform/Fetch.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include "engine/platform/Platform.h"

namespace engine {

struct Fetch::State {
    std::string address;
    std::string localPath;
    // Written by the worker before the future is made ready; read only after it is.
    std::string error;
    std::vector<std::uint8_t> bytes;
    // Last, so that it is destroyed first (waiting for the worker) when the state goes.
    std::shared_future<void> done;
};

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes %XX escapes; false for a broken escape or an escaped NUL.
bool PercentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        if (i + 2 >= in.size()) return false;
        int high = HexValue(in[i + 1]), low = HexValue(in[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// True when the address starts with a URI scheme ("http:", "file:", ...).
bool HasScheme(const std::string& address) {
    std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon < 2) return false;  // "C:" style drive letters are not schemes
    if (!std::isalpha(static_cast<unsigned char>(address[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = address[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

void Read(Fetch::State& state) {
    if (state.localPath.empty()) {
        state.error = HasScheme(state.address) ? "unsupported address: " + state.address : "bad address: " + state.address;
        return;
    }
    std::error_code code;
    const std::filesystem::path path(state.localPath);
    if (!std::filesystem::is_regular_file(path, code)) {
        state.error = "file not found: " + state.localPath;
        return;
    }
    std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code || size > Fetch::kMaxBytes) {
        state.error = code ? "cannot read " + state.localPath : "file too large: " + state.localPath;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        state.error = "cannot read " + state.localPath;
        return;
    }
    state.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        state.bytes.clear();
        state.error = "cannot read " + state.localPath;
    }
}

}  // namespace

std::string Fetch::LocalPathOf(const std::string& address) {
    if (address.empty() || address.find('\0') != std::string::npos) return {};
    std::string rest;
    if (address.rfind("file://", 0) == 0) {
        rest = address.substr(7);
        if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
        std::string decoded;
        if (!PercentDecode(rest, decoded) || decoded.empty() || decoded.front() != '/') return {};
        rest = decoded;
    } else if (HasScheme(address)) {
        return {};
    } else {
        rest = address;
    }
    // "file:///" before an absolute path gives several leading slashes: they name the root.
    std::size_t slashes = rest.find_first_not_of('/');
    if (slashes > 1 && slashes != std::string::npos) rest = rest.substr(slashes - 1);
    return rest;
}

Fetch Fetch::Start(std::string address) {
    Fetch fetch;
    fetch.state_ = std::make_shared<State>();
    fetch.state_->address = std::move(address);
    fetch.state_->localPath = LocalPathOf(fetch.state_->address);
    // The worker holds the state by pointer: a shared one would keep the state alive through
    // its own future. Destroying the state destroys `done` first, which waits for the worker.
    State* state = fetch.state_.get();
    fetch.state_->done = std::async(std::launch::async, [state] { Read(*state); }).share();
    return fetch;
}

bool Fetch::isDone() const {
    if (!state_) return true;
    if (Platform::Headless()) {
        state_->done.wait();
        return true;
    }
    return state_->done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

namespace {
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
const std::string& NotStarted() {
    static const std::string text = "nothing was fetched";
    return text;
}
}  // namespace

const std::string& Fetch::error() const {
    if (!state_) return NotStarted();
    state_->done.wait();
    return state_->error;
}

const std::vector<std::uint8_t>& Fetch::bytes() const {
    static const std::vector<std::uint8_t> none;
    if (!state_) return none;
    state_->done.wait();
    return state_->bytes;
}

std::string Fetch::text() const {
    const std::vector<std::uint8_t>& data = bytes();
    return std::string(data.begin(), data.end());
}

const std::string& Fetch::address() const { return state_ ? state_->address : Empty(); }

const std::string& Fetch::localPath() const { return state_ ? state_->localPath : Empty(); }

void Fetch::await_suspend(Routine::Handle handle) const {
    Fetch copy = *this;
    handle.promise().wait = {RoutineWait::Kind::Until, 0, [copy] { return copy.isDone(); }, {}};
}

}  // namespace engine
