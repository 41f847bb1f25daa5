#include "game/objects/OnFreeLook.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"

namespace game {
namespace {

constexpr int kPointersWatched = 10;

// Returns the lowest-numbered pointer that is down, or nullptr.
const engine::PointerEventData* FirstPointerDown() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return nullptr;
    for (int id = 0; id < kPointersWatched; ++id) {
        if (const engine::PointerEventData* data = events->PointerData(id)) return data;
    }
    return nullptr;
}

std::string VectorText(engine::Vec2 v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buffer;
}

}  // namespace

void OnFreeLook::Describe(engine::TypeBuilder<OnFreeLook>& t) {
    t.readonly("touch", &OnFreeLook::touchPosition);
}

void OnFreeLook::Update() {
    const engine::PointerEventData* down = FirstPointerDown();
    const bool pressedNow = down && !wasDown_;
    wasDown_ = down != nullptr;
    if (!pressedNow) return;
    touch = *down;
    for (const auto& component : gameObject().components()) {
        if (component.get() != this && !component->enabled()) component->SetEnabled(true);
    }
    engine::Log::Debug("In Touch");
    engine::Log::Debug("Touch Position : " + VectorText(touch.position));
}

}  // namespace game
