#pragma once

#include <string>

#include "engine/core/EngineSystem.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// The desktop window: pumps SDL events in phase 1 (mouse as a finger, keys to Input,
// closing the window quits) and presents the frame in phase 7.
class WindowSystem : public EngineSystem {
public:
    // Opens the window; throws std::runtime_error with SDL's reason when it cannot.
    WindowSystem(int width, int height, bool fullscreen);
    ~WindowSystem() override;

    void Input() override;
    void Render() override;

private:
    void ToggleFullscreen();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool mouseDown_ = false;
};

}  // namespace engine
