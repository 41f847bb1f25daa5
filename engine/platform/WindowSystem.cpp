/*
 * Opens an SDL window with a GL context and turns SDL's event queue into engine input. The
 * constructor opens controllers and registers callbacks that reach the window through a file-level
 * pointer; the destructor takes them back before it closes the controllers. Input refreshes the
 * drawable and window sizes, then drains the queue: mouse and touch points go through ToCanvas
 * into Pointer, which gives a press to the overlay or queues it for the EventSystem. The mouse
 * button, finger numbers and overlay presses are kept between calls, so a release finds the press
 * it belongs to.
 */
#include "engine/platform/WindowSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ControllerMappings.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Overlay.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SelectableLook.h"

namespace engine {
namespace {

constexpr int kMousePointer = 0;
// Fingers count up from here, so none shares a number with the mouse.
constexpr int kFirstFingerPointer = 1;
constexpr float kAxisScale = 1.0f / 32767.0f;

// The window that the captureless callbacks below act on; while it is null they do nothing.
WindowSystem* vibrator = nullptr;

// Game controller buttons as key names ("Gamepad A", "Gamepad Start").
std::string ButtonName(Uint8 button) {
    // SDL returns null for a button it has no name for.
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    std::string text = name ? name : "unknown";
    return "Gamepad " + text;
}

}  // namespace

// Scales by canvas size over window size and flips y, which SDL counts from the top. In an 800x600
// window with a 1600x1200 canvas, (200, 150) becomes (400, 900). A size of zero or less counts as
// 1, which avoids a division by zero.
Vec2 WindowSystem::ToCanvas(int windowWidth, int windowHeight, float x, float y) {
    float w = windowWidth > 0 ? static_cast<float>(windowWidth) : 1.0f;
    float h = windowHeight > 0 ? static_cast<float>(windowHeight) : 1.0f;
    const Vec2 screen = CanvasScaler::ScreenSize();
    return {x * screen.x / w, (h - y) * screen.y / h};
}

WindowSystem::WindowSystem(int width, int height, bool fullscreen) {
    // Touches come as touches only; the mouse events SDL would synthesise from them would
    // press the UI a second time.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        throw std::runtime_error(std::string("no display: ") + SDL_GetError());
    }
    // The result is not checked: the window opens without haptics too.
    SDL_InitSubSystem(SDL_INIT_HAPTIC);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    // SDL reads the GL attributes when it creates a window, so each attempt sets them first and
    // makes a window of its own.
    for (Attempt attempt : {Attempt{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, Attempt{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("Zelvora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window_) continue;
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = attempt.gles;
            break;
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_ || !context_) {
        // The reason is copied before the shutdown, which may change SDL's error text. The
        // destructor does not run when a constructor throws, so the subsystems are closed here.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
        throw std::runtime_error("cannot open an OpenGL window: " + reason);
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    ControllerMappings::Load(ControllerMappings::Files());
    // Opens what is plugged in already. SDL may also queue an added event for the same devices,
    // which OpenController copes with.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
    vibrator = this;
    Platform::SetVibrator([] {
        if (vibrator) vibrator->Rumble();
    });
    engine::Rumble::SetMotor([](const RumbleRequest& request) {
        if (vibrator) vibrator->PlayRumble(request);
    });
    Platform::NoteFullScreen(fullscreen);
    Platform::SetFullScreenSwitch([](bool on) {
        if (vibrator) vibrator->SetFullscreen(on);
    });
}

// The release hook runs first, while the window and its context still exist. The callbacks are
// cleared next, so none can reach a closed controller.
WindowSystem::~WindowSystem() {
    RunReleaseHook();
    Platform::SetVibrator({});
    engine::Rumble::SetMotor({});
    Platform::SetFullScreenSwitch({});
    vibrator = nullptr;
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    // The video subsystem stays up here, since quitting it would destroy the window that is meant
    // to be left.
    if (contextKeptForExit_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
        return;
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

namespace {
// Kept outside the object so that it can still be asked once the window is gone.
bool g_windowLeftToExit = false;
}  // namespace

void WindowSystem::LeaveToProcessExit() {
    contextKeptForExit_ = true;
    g_windowLeftToExit = true;
}

bool WindowSystem::LeftToProcessExit() { return g_windowLeftToExit; }

void WindowSystem::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void WindowSystem::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void WindowSystem::Present() { SDL_GL_SwapWindow(window_); }

void WindowSystem::SetIcon(const std::string& pngPath) {
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) {
        Log::Error("window icon not read from " + pngPath + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_FreeSurface(icon);
}

void WindowSystem::Rumble() {
    // Tries controllers in order of instance id and stops at the first that returns 0, SDL's
    // success. 0xC000 of 0xFFFF is about three quarters of full strength, for 400 ms.
    for (auto& [id, controller] : controllers_) {
        if (SDL_GameControllerRumble(controller, 0xC000, 0xC000, 400) == 0) return;
    }
}

void WindowSystem::PlayRumble(const RumbleRequest& request) {
    for (auto& [id, controller] : controllers_) {
        if (engine::Rumble::Play(controller, request)) return;
    }
}

void WindowSystem::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // The device index shifts as controllers come and go, while the instance id stays with one
    // connection, so the map is keyed by the id.
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening a controller again only raises SDL's reference count; closing it once drops that
    // extra reference and leaves the stored one valid.
    if (controllers_.count(id)) SDL_GameControllerClose(controller);
    else controllers_[id] = controller;
}

void WindowSystem::ToggleFullscreen() {
    // The desktop flag includes the plain full screen bit, so either mode counts as full screen.
    bool isFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SetFullscreen(!isFullscreen);
    Platform::NoteFullScreen(!isFullscreen);
}

// Only switches the window. The state Platform keeps is updated by the caller, as ToggleFullscreen
// does.
void WindowSystem::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error("full screen: " + std::string(SDL_GetError()));
    }
}

// Takes a PointerAction::Kind as an int and decides who gets the action. Without an EventSystem
// the action is dropped.
void WindowSystem::Pointer(int kind, int pointerId, Vec2 canvasPoint) {
    auto action = static_cast<PointerAction::Kind>(kind);
    // The overlay (ad placeholders) sits above every canvas and takes presses first.
    if (action == PointerAction::Kind::Down && Overlay::Click(canvasPoint)) {
        overlayPress_[pointerId] = true;
        return;
    }
    // A press the overlay took stays with it until its release; otherwise the UI would see moves
    // and an up without a down.
    if (overlayPress_.count(pointerId)) {
        if (action == PointerAction::Kind::Up) overlayPress_.erase(pointerId);
        return;
    }
    if (auto* events = Engine::Get().GetSystem<EventSystem>()) events->Queue({action, pointerId, canvasPoint});
}

void WindowSystem::WindowEvent(int kind) {
    // A minimised window has lost the player as well, whatever the window manager says of focus.
    switch (kind) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: Engine::Get().SetApplicationFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::Get().SetApplicationFocus(true); break;
        // With the mouse outside the window there is no hover point, so nothing stays highlighted
        // under its last position.
        case SDL_WINDOWEVENT_LEAVE: SelectableLook::SetHoverPoint(std::nullopt); break;
        default: break;
    }
}

// The drawable size is in pixels, while mouse events use window units, which differ on high-DPI
// screens. The canvas scaler gets the first before any point is mapped; width and height then hold
// the second, which toCanvas reads by reference.
void WindowSystem::Input() {
    int width = 1, height = 1;
    DrawableSize(width, height);
    CanvasScaler::SetDrawableSize(width, height);
    SDL_GetWindowSize(window_, &width, &height);
    auto toCanvas = [&](float x, float y) { return ToCanvas(width, height, x, y); };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: Engine::Get().RequestQuit(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is skipped, so a held F11 toggles once.
                if (event.key.repeat) break;
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                Input::SetKey(SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
                mouseDown_ = true;
                Pointer(static_cast<int>(PointerAction::Kind::Down), kMousePointer,
                        toCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only after a press seen here, so a button pressed elsewhere
                // sends no stray up.
                if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                mouseDown_ = false;
                Pointer(static_cast<int>(PointerAction::Kind::Up), kMousePointer,
                        toCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Hover follows the mouse with no button held, while moves go to Pointer only
                // during a press.
                if (event.motion.which != SDL_TOUCH_MOUSEID) {
                    SelectableLook::SetHoverPoint(
                        toCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                }
                if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) break;
                Pointer(static_cast<int>(PointerAction::Kind::Move), kMousePointer,
                        toCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touch positions are 0..1 of the window.
                Vec2 at = toCanvas(event.tfinger.x * static_cast<float>(width), event.tfinger.y * static_cast<float>(height));
                auto finger = static_cast<long long>(event.tfinger.fingerId);
                if (event.type == SDL_FINGERDOWN) {
                    // Takes the lowest number no other finger holds: with 1 and 3 in use, the new
                    // finger gets 2. Numbers freed by a release are used again.
                    int id = kFirstFingerPointer;
                    while (true) {
                        bool used = false;
                        for (const auto& [f, pointer] : fingers_) used = used || pointer == id;
                        if (!used) break;
                        ++id;
                    }
                    fingers_[finger] = id;
                    Pointer(static_cast<int>(PointerAction::Kind::Down), id, at);
                } else if (auto it = fingers_.find(finger); it != fingers_.end()) {
                    bool up = event.type == SDL_FINGERUP;
                    Pointer(static_cast<int>(up ? PointerAction::Kind::Up : PointerAction::Kind::Move), it->second, at);
                    // Erased only after Pointer has used the number stored in the entry.
                    if (up) fingers_.erase(it);
                }
                break;
            }
            case SDL_WINDOWEVENT: WindowEvent(event.window.event); break;
            // For an added device SDL gives the device index, for a removed one the instance id,
            // which is the key of controllers_.
            case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
                    SDL_GameControllerClose(it->second);
                    controllers_.erase(it);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                Input::SetKey(ButtonName(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                // SDL's axis values run from -32768 to 32767, so the lowest scales to just under
                // -1 and needs the clamp.
                const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis));
                Input::SetAxis(std::string("Gamepad ") + (name ? name : "unknown"),
                               Clamp(static_cast<float>(event.caxis.value) * kAxisScale, -1, 1));
                break;
            }
            default: break;
        }
    }
}

}  // namespace engine
