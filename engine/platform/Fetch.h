#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

// A request for the contents of an address: a "file://" address ("file:///folder/x.jpg",
// percent escapes decoded) or a plain file path. It is read on a worker thread, off the frame;
// a routine waits for it with `co_await fetch` and resumes in a routine phase once it is done.
// Headless, the first look at a pending fetch waits for the worker, so a run's frames do not
// depend on the disk's speed. Other schemes fail with an error text.
class Fetch {
public:
    // Largest file read, in bytes; a bigger one fails.
    static constexpr std::uintmax_t kMaxBytes = 64u * 1024 * 1024;

    Fetch() = default;
    // Starts fetching the address.
    static Fetch Start(std::string address);
    // Turns an address into the local path it names; empty when it names none.
    static std::string LocalPathOf(const std::string& address);

    // True once the fetch has ended, well or not (also for a fetch never started).
    bool isDone() const;
    // The failure's text, empty on success (valid once done).
    const std::string& error() const;
    // The fetched bytes (valid once done; empty after a failure).
    const std::vector<std::uint8_t>& bytes() const;
    // The fetched bytes as text.
    std::string text() const;
    // The address as asked.
    const std::string& address() const;
    // The local file the bytes came from (empty when the address named none).
    const std::string& localPath() const;

    // Awaiting a fetch suspends the routine until it is done.
    bool await_ready() const { return isDone(); }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const {}

    // The shared request (address, result, completion); defined in Fetch.cpp.
    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
