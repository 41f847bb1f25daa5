#include "engine/core/Asset.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

struct AssetRoot {
    std::string folder;
    AssetRootSource source = AssetRootSource::SourceTree;
};

// An installed game keeps its data at a fixed place relative to its binary, so the whole
// tree can be moved (a scratch install, another prefix) and still find its data.
std::optional<std::string> InstalledRootOfThisProcess() {
#ifdef ZELVORA_DATA_FROM_BINARY
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return Assets::InstalledRoot(executable, ZELVORA_DATA_FROM_BINARY);
#else
    return std::nullopt;
#endif
}

AssetRoot FindRoot() {
    if (const char* fromEnvironment = std::getenv("ZELVORA_ASSETS"); fromEnvironment && *fromEnvironment) {
        return {fromEnvironment, AssetRootSource::Environment};
    }
    if (std::optional<std::string> installed = InstalledRootOfThisProcess()) {
        return {*installed, AssetRootSource::Installed};
    }
#ifdef ZELVORA_SOURCE_ASSETS
    return {ZELVORA_SOURCE_ASSETS, AssetRootSource::SourceTree};
#else
    return {"assets", AssetRootSource::SourceTree};
#endif
}

AssetRoot& RootStorage() {
    static AssetRoot root = FindRoot();
    return root;
}

}  // namespace

const std::string& Assets::Root() { return RootStorage().folder; }
AssetRootSource Assets::RootSource() { return RootStorage().source; }
void Assets::SetRoot(std::string root) { RootStorage().folder = std::move(root); }

std::string Assets::Resolve(const std::string& relative) {
    if (!relative.empty() && relative.front() == '/') return relative;
    return Root() + "/" + relative;
}

std::optional<std::string> Assets::InstalledRoot(const std::filesystem::path& executable,
                                                 const std::string& dataFromBinary) {
    if (executable.empty() || dataFromBinary.empty()) return std::nullopt;
    std::filesystem::path folder = (executable.parent_path() / dataFromBinary).lexically_normal();
    // A folder of that name without scenes is not ours (or is half installed): fall through.
    std::error_code error;
    if (!std::filesystem::is_directory(folder / "scenes", error)) return std::nullopt;
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace engine
