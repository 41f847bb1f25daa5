/*
 * Lists the mapping files and feeds them to SDL in list order; a file that SDL cannot read is
 * logged and the rest still load.
 */
#include "engine/input/ControllerMappings.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"

namespace engine {

std::vector<std::string> ControllerMappings::Files() {
    std::vector<std::string> files{Assets::Resolve("gamecontrollerdb.txt")};
    // A variable that is set but empty counts as unset.
    if (const char* own = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE"); own && *own) files.emplace_back(own);
    return files;
}

int ControllerMappings::Load(const std::vector<std::string>& files) {
    int added = 0;
    for (const std::string& file : files) {
        std::error_code error;
        // The error_code overload does not throw, so a path that cannot be examined is skipped
        // like a missing one.
        if (!std::filesystem::is_regular_file(file, error)) continue;
        int count = SDL_GameControllerAddMappingsFromFile(file.c_str());
        if (count < 0) {
            Log::Error("controller mappings not read from " + file + ": " + SDL_GetError());
            continue;
        }
        added += count;
    }
    return added;
}

}  // namespace engine
