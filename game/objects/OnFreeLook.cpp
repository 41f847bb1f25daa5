#include "game/objects/OnFreeLook.h"

#include <cstdio>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/garage/FreeLookCam.h"

namespace game {
namespace {

// Pointer ids are small: the mouse is 0 and fingers take the lowest free id from 1. The input
// script numbers its gestures upwards, so a long script needs the wider range.
constexpr int kPointersWatched = 256;

// Returns the lowest-numbered pointer that is down (the primary one), or nullptr.
const engine::PointerEventData* PrimaryPointerDown() {
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return nullptr;
    for (int id = 0; id < kPointersWatched; ++id) {
        if (const engine::PointerEventData* data = events->PointerData(id)) return data;
    }
    return nullptr;
}

// The usual text form of a 2D vector, "(x, y)" with one decimal.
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
    const engine::PointerEventData* down = PrimaryPointerDown();
    const bool pressedNow = down && !wasDown_;
    wasDown_ = down != nullptr;
    if (!pressedNow) return;
    touch = *down;
    auto* rig = GetComponent<FreeLookCam>();
    if (!rig) throw engine::MissingReference(gameObject().Path() + " has no FreeLookCam");
    rig->SetEnabled(true);
    engine::Log::Debug("In Touch");
    engine::Log::Debug("Touch Position : " + VectorText(touch.position));
}

}  // namespace game
