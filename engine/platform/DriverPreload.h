#pragma once

#include <optional>
#include <string>
#include <thread>

namespace engine {

// Loads Mesa's GL driver library (and what it needs, LLVM the largest) on a thread of its own,
// so that while the main thread opens the store and registers the types, the loading and
// relocating that making the first GL context would otherwise do on the main thread is under
// way. Mesa's driver files are one library under several names, so the software renderer's
// name loads whichever driver the context then picks. The library is opened locally: the
// driver's own open later makes it global exactly as it would have. Where no driver file is
// found nothing is loaded and the context is made as before. The library stays open for the
// process, as the driver's own open keeps it.
class DriverPreload {
public:
    DriverPreload();
    ~DriverPreload();
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

    // Waits until the library is loaded (or found missing). Later calls do nothing.
    void Finish();

    // The driver file Mesa's loader would open for the software renderer: the first folder of
    // `driversPath` (Mesa's LIBGL_DRIVERS_PATH, folders split by ':') that holds it when that is
    // set, else the "dri" folder beside the system libraries in `libraryFolder`.
    static std::optional<std::string> DriverFile(const char* driversPath, const std::string& libraryFolder);

private:
    std::thread thread_;
};

}  // namespace engine
