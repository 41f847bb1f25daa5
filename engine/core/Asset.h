#pragma once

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

// The folder that holds scenes, prefabs and media.
class Assets {
public:
    // Returns the asset folder: ZELVORA_ASSETS when set, else the source tree's assets.
    static const std::string& Root();
    static void SetRoot(std::string root);
    // Returns the absolute path of a file named relative to the asset folder (absolute
    // paths are returned as they are).
    static std::string Resolve(const std::string& relative);
};

}  // namespace engine
