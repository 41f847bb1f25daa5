#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace touchaxes {

class TouchPad;

// Resets the touch pads' axes at the start of each frame in which no drag reached them.
class TouchAxesSystem : public engine::EngineSystem {
public:
    // Returns the running engine's system; throws std::logic_error when it has none (systems are
    // started once, by engine::StartSystems).
    static TouchAxesSystem& Get();
    // Returns the running engine's system, or nullptr.
    static TouchAxesSystem* Current();

    void Input() override;
    void Add(TouchPad& pad);
    void Remove(TouchPad& pad);

private:
    std::vector<engine::Ref<TouchPad>> pads_;
};

}  // namespace touchaxes
