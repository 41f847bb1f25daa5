#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Texture;
}

namespace game {

// The process-wide game flags: outcome flags of the running level and the garage's one-shot
// camera requests. Created on first use, never destroyed; it refers to no scene object, so
// nothing in it dangles after a scene load. Any component may write any field.
class Manager {
public:
    // Returns the single instance, creating it on the first call.
    static Manager& Instance();

    bool levelComplete = false;
    bool pause = false;
    bool gameOver = false;
    bool fromTyre = false;
    bool fromPaint = false;
    bool fromTyreRot = false;
    bool fromPaintRot = false;
    bool adLoaded = false;
    engine::Color stickerMainColor{};
    engine::Color bodyMainColor{};
    std::shared_ptr<engine::Texture> tyreTexture;

    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

private:
    Manager() = default;
    ~Manager() = default;
};

}  // namespace game
