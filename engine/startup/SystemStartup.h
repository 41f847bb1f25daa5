#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

// Where a system stands in the frame. In every phase the engine calls its systems in the order
// they were added, so the slots fix that order for every run, test and benchmark alike:
// recorded input before the platform's events, pointer events before the key and axis
// bindings, tweens before physics and animators, the service stand-ins last.
enum class SystemSlot : std::size_t {
    InputFeed,  // scripted input, played before anything reads the frame's input
    Window,     // the platform window and its events
    Pointer,    // pointer events into the UI (the engine's EventSystem)
    Bindings,   // keys, taps and sliders turned into axes (a ControlBindings with the caller's list)
    Drawing,    // the renderer
    Tweens,
    Physics,    // the engine's PhysicsWorld
    Animators,  // the engine's AnimatorSystem
    Axes,       // touch pads turned into axes, after the pointer events of the frame
    Audio,      // the engine's AudioSystem
    Services,   // stand-ins of outside services
    Count
};

// The systems one engine starts with. The engine's own systems (pointer events, physics,
// animators, audio) fill their slots unless the caller replaces or leaves them out; everything
// else (input bindings, windows, renderers, add-ons, services) is added by the caller at its slot.
class SystemStartup {
public:
    SystemStartup();
    ~SystemStartup();
    SystemStartup(SystemStartup&&) noexcept;
    SystemStartup& operator=(SystemStartup&&) noexcept;

    // Adds `system` at `slot`, after the systems already there; returns it.
    template <class T>
    T& Add(SystemSlot slot, std::unique_ptr<T> system) {
        T& ref = *system;
        Entries(slot).push_back(std::move(system));
        return ref;
    }
    // Puts `system` in place of whatever `slot` holds (the engine's own system included).
    template <class T>
    T& Replace(SystemSlot slot, std::unique_ptr<T> system) {
        Leave(slot);
        return Add(slot, std::move(system));
    }
    // Starts nothing at `slot` (for a test that makes that system itself).
    SystemStartup& Leave(SystemSlot slot);

    // Adds every system to `engine`, slot by slot, and leaves this startup empty. The engine's
    // own systems are made here, so that their constructors run in slot order too.
    void Start(Engine& engine);

private:
    struct Slot {
        bool keepDefault = true;
        std::vector<std::unique_ptr<EngineSystem>> systems;
    };
    std::vector<std::unique_ptr<EngineSystem>>& Entries(SystemSlot slot);

    std::array<Slot, static_cast<std::size_t>(SystemSlot::Count)> slots_;
};

// Starts `engine`'s systems: the one start-up of the game, its tests and its benchmarks.
void StartSystems(Engine& engine, SystemStartup startup = {});

}  // namespace engine
