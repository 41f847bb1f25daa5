#pragma once

namespace engine {

// Gives the heap's free pages back to the system. The C library keeps what was freed for later
// allocations, so after a load or a first frame (the driver's shader compiles) the process
// stays as large as its busiest moment; handing those pages back lowers every later peak.
// Costs a few milliseconds after a large free: call it at a quiet moment, not every frame.
class HeapRelease {
public:
    static void ReturnFreedMemory();
};

}  // namespace engine
