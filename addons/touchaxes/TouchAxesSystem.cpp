#include "addons/touchaxes/TouchAxesSystem.h"

#include <algorithm>
#include <stdexcept>

#include "addons/touchaxes/TouchPad.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace touchaxes {

TouchAxesSystem& TouchAxesSystem::Get() {
    if (TouchAxesSystem* system = engine::Engine::Get().GetSystem<TouchAxesSystem>()) return *system;
    throw std::logic_error("no touch axes system is running (the engine's systems were not started)");
}

TouchAxesSystem* TouchAxesSystem::Current() {
    engine::Engine* running = engine::Engine::TryGet();
    return running ? running->GetSystem<TouchAxesSystem>() : nullptr;
}

void TouchAxesSystem::Input() {
    // Whether this runs before or after the event system's drags, a pad that moved in this
    // frame keeps its values and an idle one falls back to 0.
    const long frame = engine::Time::frameCount();
    std::erase_if(pads_, [](const engine::Ref<TouchPad>& ref) { return !ref; });
    for (const engine::Ref<TouchPad>& ref : pads_) {
        if (TouchPad* pad = ref.Get()) pad->ClearIfIdle(frame);
    }
}

void TouchAxesSystem::Add(TouchPad& pad) {
    if (std::none_of(pads_.begin(), pads_.end(), [&](const engine::Ref<TouchPad>& r) { return r.Get() == &pad; }))
        pads_.emplace_back(&pad);
}

void TouchAxesSystem::Remove(TouchPad& pad) {
    std::erase_if(pads_, [&](const engine::Ref<TouchPad>& r) { return r.Get() == &pad || !r; });
}

}  // namespace touchaxes
