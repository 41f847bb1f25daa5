#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// The screen fade: darkens the overlay over about a second, holds it, and clears it again
// over about four seconds, so the task chain can swap cars behind it.
class FadeInOut : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<FadeInOut>& t);

    void Awake() override;
    // Starts one fade; a second fade started meanwhile runs beside the first.
    void StartFading();

private:
    engine::Routine Fading();

    engine::Ref<engine::CanvasGroup> img;
};

}  // namespace game
