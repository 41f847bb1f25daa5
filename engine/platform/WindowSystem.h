#pragma once

#include <map>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/Rumble.h"
#include "engine/render/GraphicsSurface.h"

struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;
typedef struct _SDL_Haptic SDL_Haptic;

namespace engine {

// The desktop window with its OpenGL context (3.3 core, or GLES 3 where that is all there
// is), vsync, high-DPI drawable, F11 for full screen. In phase 1 it pumps SDL's events: the
// mouse is pointer 0, each touch finger a pointer of its own (so gas and steering can be held
// together), keys and game controller buttons and axes go to Input, closing the window quits.
// Pointer presses over an overlay item with a click (the interstitial's close control) go to
// the overlay instead of the UI. Vibration rumbles the controller when one is connected.
// Controllers are opened when they are plugged in, during play too, with the mappings of
// ControllerMappings read when the window opens. Losing focus or being minimised, and gaining
// focus again, become the engine's application focus.
class WindowSystem : public EngineSystem, public GraphicsSurface {
public:
    // Opens the window; throws std::runtime_error with SDL's reason when it cannot.
    WindowSystem(int width, int height, bool fullscreen);
    ~WindowSystem() override;

    void Input() override;

    void MakeCurrent() override;
    void DrawableSize(int& width, int& height) const override;
    int PresentFramebuffer() const override { return 0; }
    void Present() override;
    bool IsGles() const override { return gles_; }

    // Shows the picture at `pngPath` as the window's icon; an error line when it cannot be read.
    void SetIcon(const std::string& pngPath);

    // Rumbles the first controller that can, briefly; does nothing without one.
    void Rumble();
    // Plays a rumble request (engine::Rumble) on the first controller that can.
    void PlayRumble(const RumbleRequest& request);

    // The process ends with this window: its GL context and the window itself are left to the
    // exit (the driver's teardown of a context, its threads included, is most of an exit's
    // wait). Call it only when nothing is drawn after.
    void LeaveToProcessExit();
    // True once a window has been left to the process exit: the process then shuts SDL down
    // without its video.
    static bool LeftToProcessExit();
    // Switches between full screen (the desktop's size) and the window.
    void SetFullscreen(bool on);

    // Maps a window point (pixels from the top-left) into canvas space.
    static Vec2 ToCanvas(int windowWidth, int windowHeight, float x, float y);

private:
    void ToggleFullscreen();
    void Pointer(int kind, int pointerId, Vec2 canvasPoint);
    void OpenController(int deviceIndex);
    // Turns a window event (an SDL_WINDOWEVENT_* kind) into the engine's application focus.
    void WindowEvent(int kind);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;         // SDL finger id -> pointer id
    std::map<int, SDL_GameController*> controllers_;  // by joystick instance id
    std::map<int, bool> overlayPress_;         // pointers whose press the overlay took
};

}  // namespace engine
