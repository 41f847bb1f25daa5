#pragma once

#include <string>
#include <vector>

namespace engine {

// Finds the font file of a family name as scenes write it: the file's name without its
// extension ("Lato-Bold", "Comfortaa-Bold", "DejaVuSans"), looked for (.ttf, then .otf) in the
// system's font folders and their subfolders, as the distribution's font packages lay them out.
class FontFiles {
public:
    // The font that is always there (fonts-dejavu-core), and its bold face.
    static constexpr const char* kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The folders searched, in order: $XDG_DATA_HOME/fonts (or ~/.local/share/fonts), then
    // /usr/local/share/fonts and /usr/share/fonts.
    static std::vector<std::string> Folders();
    // Returns the first file named `family` + .ttf or .otf under `folders` (subfolders in name
    // order), or "" when there is none. A family that is not a plain file name (a path, "..",
    // an empty text) is never looked for.
    static std::string Find(const std::string& family, const std::vector<std::string>& folders);
    // Find over Folders(), remembered per family; a family that is not found gets the fallback
    // (the bold one when its name says Bold) and one error line naming both.
    static std::string Resolve(const std::string& family);
};

}  // namespace engine
