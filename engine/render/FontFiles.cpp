/*
 * Turns a font family name into a file path by searching the font folders, and keeps each answer,
 * fallbacks included, for the life of the process. Resolve holds one lock across lookup and
 * search, so concurrent callers wait for each other and a missing family is logged once.
 */
#include "engine/render/FontFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The name is appended to a folder path, so a separator or ".." could lead out of that folder, and
// an embedded null would cut the path short in system calls.
bool PlainName(const std::string& family) {
    return !family.empty() && family.find('/') == std::string::npos && family.find('\\') == std::string::npos &&
           family.find("..") == std::string::npos && family.find('\0') == std::string::npos;
}

// Depth-first in name order, so the same folders always give the same file.
std::string FindIn(const std::filesystem::path& folder, const std::string& family, int depth) {
    // Passing an error code keeps the filesystem calls from throwing, so a missing or unreadable
    // folder simply yields no match.
    std::error_code error;
    // The starting folder is depth 0, so the search reaches six levels below it. The limit also
    // ends loops made by symbolic links, which is_directory follows.
    if (depth > 6 || !std::filesystem::is_directory(folder, error)) return {};
    for (const char* extension : {".ttf", ".otf"}) {
        std::filesystem::path file = folder / (family + extension);
        if (std::filesystem::is_regular_file(file, error)) return file.string();
    }
    std::vector<std::filesystem::path> subfolders;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) subfolders.push_back(it->path());
    }
    std::sort(subfolders.begin(), subfolders.end());
    for (const auto& sub : subfolders) {
        if (std::string found = FindIn(sub, family, depth + 1); !found.empty()) return found;
    }
    return {};
}

}  // namespace

std::vector<std::string> FontFiles::Folders() {
    std::vector<std::string> folders;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) folders.push_back(std::string(data) + "/fonts");
    else if (const char* home = std::getenv("HOME"); home && *home)
        folders.push_back(std::string(home) + "/.local/share/fonts");
    folders.push_back("/usr/local/share/fonts");
    folders.push_back("/usr/share/fonts");
    return folders;
}

std::string FontFiles::Find(const std::string& family, const std::vector<std::string>& folders) {
    if (!PlainName(family)) return {};
    for (const std::string& folder : folders) {
        if (std::string found = FindIn(folder, family, 0); !found.empty()) return found;
    }
    return {};
}

std::string FontFiles::Resolve(const std::string& family) {
    static std::mutex guard;
    static std::map<std::string, std::string> known;
    std::lock_guard<std::mutex> lock(guard);
    if (auto it = known.find(family); it != known.end()) return it->second;
    std::string file = Find(family, Folders());
    if (file.empty()) {
        // The match is case-sensitive: "Lato-Bold" gets the bold face, "Lato-bold" the regular
        // one.
        file = family.find("Bold") != std::string::npos ? kBoldFallback : kFallback;
        Log::Error("font " + family + " is not installed; " + file + " is used");
    }
    // A fallback is remembered too, so a font installed later is not picked up until the process
    // restarts.
    known[family] = file;
    return file;
}

}  // namespace engine
