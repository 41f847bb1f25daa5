#pragma once

#include <string>
#include <vector>

namespace engine {

// Game controller mappings (SDL's gamecontrollerdb.txt format) beyond the ones SDL knows.
class ControllerMappings {
public:
    // The files to read, in order, later ones winning for the same controller: the one shipped
    // in the asset folder, then the player's own from SDL_GAMECONTROLLERCONFIG_FILE. SDL reads
    // the player's file once by itself when its controller support starts; reading it again
    // after the shipped one keeps the player's mapping on top.
    static std::vector<std::string> Files();
    // Adds the mappings of each existing file (a missing one is skipped; a later file replaces
    // an earlier mapping of the same controller); returns how many controllers got a mapping
    // they had none of. Needs SDL's game controller support started.
    static int Load(const std::vector<std::string>& files);
};

}  // namespace engine
