#pragma once

namespace engine {

// The end of the process once the game is done with it: the store closed, the log file
// closed, the window and audio left running for the exit. What would still run after main
// returns (the destructors of static objects and caches, the GL driver's exit handlers) only
// frees memory that the kernel takes back anyway, so a release build flushes the C streams
// and leaves with _exit. A build with the address, leak, memory or thread checks keeps the
// ordinary exit, where those checks report.
class ProcessExit {
public:
    // True in builds that leave without the static destructors.
    static constexpr bool SkipsStaticDestructors();

    // Flushes every C stream and ends the process with `code`; in a checked build it only
    // returns `code`, for main to return.
    static int End(int code);
};

constexpr bool ProcessExit::SkipsStaticDestructors() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(thread_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

}  // namespace engine
