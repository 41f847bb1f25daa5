#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

// A picture file (PNG or JPEG) that materials sample. Loading only checks that the file
// exists; the renderer reads the pixels when it first draws with the texture, so headless
// runs never decode pictures.
class Texture : public Asset {
public:
    explicit Texture(std::string path) : path_(std::move(path)) {}

    // Returns the texture at an absolute path, the same object for the same path during the
    // run; throws std::runtime_error naming the path when there is no such file.
    static std::shared_ptr<Texture> LoadAsset(const std::string& absolutePath);
    // Forgets every loaded texture (tests).
    static void ClearCache();

    // Returns the absolute path of the picture file.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace engine
