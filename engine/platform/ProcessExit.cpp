#include "engine/platform/ProcessExit.h"

#include <unistd.h>

#include <cstdio>

namespace engine {

int ProcessExit::End(int code) {
    // What the run printed may still sit in a stream's buffer (output to a pipe or a file is
    // buffered whole), and _exit flushes nothing.
    std::fflush(nullptr);
    if constexpr (SkipsStaticDestructors()) _exit(code);
    return code;
}

}  // namespace engine
