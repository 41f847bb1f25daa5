#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Base of file-backed assets named in scene files (clips, sprites, textures).
class Asset {
public:
    virtual ~Asset() = default;
    // The name the asset was loaded under, relative to the asset folder.
    const std::string& AssetName() const { return name_; }
    void SetAssetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// Where the asset folder was found.
enum class AssetRootSource {
    Environment,  // ZELVORA_ASSETS
    Installed,    // the data folder of an installed game, beside its binary
    SourceTree,   // the source tree's assets (developer builds and tests)
};

// The folder that holds scenes, prefabs and media.
class Assets {
public:
    // Returns the asset folder: ZELVORA_ASSETS when set, else the installed data folder
    // relative to the running binary when it exists, else the source tree's assets.
    static const std::string& Root();
    static AssetRootSource RootSource();
    static void SetRoot(std::string root);
    // The installed data folder of a binary: `dataFromBinary` (such as
    // "../share/games/zelvora") taken from the binary's folder, when it holds scenes.
    static std::optional<std::string> InstalledRoot(const std::filesystem::path& executable,
                                                    const std::string& dataFromBinary);
    // Returns the absolute path of a file named relative to the asset folder (absolute
    // paths are returned as they are).
    static std::string Resolve(const std::string& relative);
};

}  // namespace engine
