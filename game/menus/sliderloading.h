#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// A slider that fills by a tenth per second of scaled time, from wherever it stands, with its
// percentage beside it; it stops at the top of its range.
class sliderloading : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> loadingslider;
    engine::Ref<engine::Text> loadingtext;
    bool loadcheck = false;

    static void Describe(engine::TypeBuilder<sliderloading>& t);

    // Starts filling again (the value is kept).
    void OnEnable() override;
    void Update() override;

    // Returns the label for a slider value: the percent rounded to the nearest whole number,
    // halves to even, then "%".
    static std::string PercentText(float value);
};

}  // namespace game
