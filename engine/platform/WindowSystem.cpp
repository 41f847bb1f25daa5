#include "engine/platform/WindowSystem.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

constexpr int kMousePointer = 0;
constexpr float kReferenceWidth = 1280;
constexpr float kReferenceHeight = 720;

// Window pixels to the UI's reference space (origin bottom-left, y up).
Vec2 ToCanvas(SDL_Window* window, int x, int y) {
    int width = 1, height = 1;
    SDL_GetWindowSize(window, &width, &height);
    return {static_cast<float>(x) * kReferenceWidth / static_cast<float>(width),
            static_cast<float>(height - y) * kReferenceHeight / static_cast<float>(height)};
}

}  // namespace

WindowSystem::WindowSystem(int width, int height, bool fullscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Zelvora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
}

WindowSystem::~WindowSystem() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowSystem::ToggleFullscreen() {
    bool isFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowSystem::Input() {
    auto* events = Engine::Get().GetSystem<EventSystem>();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: Engine::Get().RequestQuit(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (event.key.repeat) break;
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                Input::SetKey(SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT || !events) break;
                mouseDown_ = true;
                events->Queue({PointerAction::Kind::Down, kMousePointer, ToCanvas(window_, event.button.x, event.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT || !events || !mouseDown_) break;
                mouseDown_ = false;
                events->Queue({PointerAction::Kind::Up, kMousePointer, ToCanvas(window_, event.button.x, event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (!mouseDown_ || !events) break;
                events->Queue({PointerAction::Kind::Move, kMousePointer, ToCanvas(window_, event.motion.x, event.motion.y)});
                break;
            default: break;
        }
    }
}

void WindowSystem::Render() {
    if (!renderer_) return;
    // The scene renderer draws here; until then the window shows the game's backdrop colour.
    SDL_SetRenderDrawColor(renderer_, 24, 28, 38, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
