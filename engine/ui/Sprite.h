#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

// A picture file (PNG or JPEG) that images draw. Loading reads only the file's header for its
// size; the renderer loads the pixels when it first draws the sprite.
class Sprite : public Asset {
public:
    Sprite(std::string path, int width, int height);

    // Loads the sprite at an absolute path; throws std::runtime_error naming the path when the
    // file does not exist or is not a PNG or JPEG picture.
    static std::shared_ptr<Sprite> LoadAsset(const std::string& absolutePath);

    // Returns the absolute path of the picture file.
    const std::string& path() const { return path_; }
    // Returns the picture's width in pixels.
    int width() const { return width_; }
    // Returns the picture's height in pixels.
    int height() const { return height_; }

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
