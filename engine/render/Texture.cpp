/*
 * Keeps one shared Texture per path string for the whole process, until ClearCache empties the
 * map.
 */
#include "engine/render/Texture.h"

#include <filesystem>
#include <map>
#include <stdexcept>

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& absolutePath) {
    auto& cache = Cache();
    if (auto it = cache.find(absolutePath); it != cache.end()) return it->second;
    // The path is checked before anything is stored, so a failed load leaves no entry and a later
    // call looks at the disk again.
    std::error_code error;
    if (!std::filesystem::is_regular_file(absolutePath, error)) {
        throw std::runtime_error("no texture file " + absolutePath);
    }
    auto texture = std::make_shared<Texture>(absolutePath);
    cache[absolutePath] = texture;
    return texture;
}

void Texture::ClearCache() { Cache().clear(); }

}  // namespace engine
