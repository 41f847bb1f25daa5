#include "engine/platform/DriverPreload.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace engine {
namespace {

constexpr const char* kDriverName = "swrast_dri.so";

bool HoldsDriver(const std::filesystem::path& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_regular_file(folder / kDriverName, error);
}

// The folder the system's shared libraries are in, found from the SDL library this program
// was linked with.
std::string LibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&SDL_Init), &info) == 0 || !info.dli_fname) return "";
    // Without links ("/lib" is often one to "/usr/lib"), as the driver's loader names the file.
    std::error_code error;
    std::filesystem::path folder = std::filesystem::canonical(info.dli_fname, error).parent_path();
    return error ? "" : folder.string();
}

}  // namespace

std::optional<std::string> DriverPreload::DriverFile(const char* driversPath, const std::string& libraryFolder) {
    if (driversPath && *driversPath) {
        std::string_view folders = driversPath;
        while (!folders.empty()) {
            const std::size_t end = folders.find(':');
            const std::filesystem::path folder(folders.substr(0, end));
            if (HoldsDriver(folder)) return (folder / kDriverName).string();
            folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
        }
        return std::nullopt;  // Mesa looks nowhere else either
    }
    const std::filesystem::path folder = std::filesystem::path(libraryFolder) / "dri";
    if (libraryFolder.empty() || !HoldsDriver(folder)) return std::nullopt;
    return (folder / kDriverName).string();
}

DriverPreload::DriverPreload() {
    // With NVIDIA's driver loaded, GL goes to it rather than to Mesa's.
    std::error_code error;
    if (std::filesystem::exists("/proc/driver/nvidia", error)) return;
    std::optional<std::string> file = DriverFile(std::getenv("LIBGL_DRIVERS_PATH"), LibraryFolder());
    if (!file) return;
    thread_ = std::thread([file = std::move(*file)] {
        // Never closed: the driver keeps it open for the process too. A library that does not
        // load is left to the driver's loader, which reports it as it always has.
        dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    });
}

DriverPreload::~DriverPreload() { Finish(); }

void DriverPreload::Finish() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace engine
