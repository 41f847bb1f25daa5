/*
 * Collects systems per slot and hands them to the engine in slot order. Entries and Leave edit the
 * slot table. Start then walks it by ascending index, adding the engine's own system for a slot
 * ahead of the caller's, and ownership moves to the engine with each AddSystem call.
 */
#include "engine/startup/SystemStartup.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// The engine's own system at `slot`, or nullptr where the engine has none.
std::unique_ptr<EngineSystem> MakeDefault(SystemSlot slot, const Engine& engine) {
    switch (slot) {
        case SystemSlot::Pointer: return std::make_unique<EventSystem>();
        case SystemSlot::Physics: return std::make_unique<PhysicsWorld>();
        case SystemSlot::Animators: return std::make_unique<AnimatorSystem>();
        case SystemSlot::Audio: return std::make_unique<AudioSystem>(engine.headless());
        default: return nullptr;
    }
}

}  // namespace

SystemStartup::SystemStartup() = default;
SystemStartup::~SystemStartup() = default;
SystemStartup::SystemStartup(SystemStartup&&) noexcept = default;
SystemStartup& SystemStartup::operator=(SystemStartup&&) noexcept = default;

std::vector<std::unique_ptr<EngineSystem>>& SystemStartup::Entries(SystemSlot slot) {
    // at() throws std::out_of_range for a value past the array, such as SystemSlot::Count.
    return slots_.at(static_cast<std::size_t>(slot)).systems;
}

SystemStartup& SystemStartup::Leave(SystemSlot slot) {
    Slot& entry = slots_.at(static_cast<std::size_t>(slot));
    entry.keepDefault = false;
    // Systems added to the slot earlier are destroyed here, so an Add must follow Leave to survive
    // it.
    entry.systems.clear();
    return *this;
}

void SystemStartup::Start(Engine& engine) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& entry = slots_[i];
        if (entry.keepDefault) {
            // Slots such as Window keep keepDefault set too; the null from MakeDefault is what
            // skips them.
            if (std::unique_ptr<EngineSystem> system = MakeDefault(static_cast<SystemSlot>(i), engine)) {
                engine.AddSystem(std::move(system));
            }
        }
        for (std::unique_ptr<EngineSystem>& system : entry.systems) engine.AddSystem(std::move(system));
        // Drops the moved-from pointers, which are null by now.
        entry = Slot{};
    }
}

void StartSystems(Engine& engine, SystemStartup startup) { startup.Start(engine); }

}  // namespace engine
