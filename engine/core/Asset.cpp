#include "engine/core/Asset.h"

#include <cstdlib>

namespace engine {
namespace {

std::string& RootStorage() {
    static std::string root = [] {
        if (const char* fromEnvironment = std::getenv("ZELVORA_ASSETS"); fromEnvironment && *fromEnvironment) {
            return std::string(fromEnvironment);
        }
#ifdef ZELVORA_SOURCE_ASSETS
        return std::string(ZELVORA_SOURCE_ASSETS);
#else
        return std::string("assets");
#endif
    }();
    return root;
}

}  // namespace

const std::string& Assets::Root() { return RootStorage(); }
void Assets::SetRoot(std::string root) { RootStorage() = std::move(root); }

std::string Assets::Resolve(const std::string& relative) {
    if (!relative.empty() && relative.front() == '/') return relative;
    return Root() + "/" + relative;
}

}  // namespace engine
