#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

// A frame-time readout for testing: smooths the frame time and draws it as a label in the
// top-left corner of the overlay; OnGUI gives the label for a screen of any pixel size.
class fpsDisplay : public engine::Behaviour {
public:
    float deltaTime = 0;

    // One label of the overlay pass, in screen pixels from the top-left corner.
    struct Label {
        int x = 0, y = 0, width = 0, height = 0;
        int fontSize = 0;
        engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
        engine::Color color = engine::Color::White();
        std::string text;
    };

    static void Describe(engine::TypeBuilder<fpsDisplay>& t);

    // Moves the smoothed frame time a tenth of the way towards this frame's.
    void Update() override;
    // Hands this frame's label to the overlay, for the reference screen.
    void LateUpdate() override;

    // Returns the label to draw on a screen of the given size in pixels.
    Label OnGUI(int screenWidth, int screenHeight) const;
    // Returns the readout: milliseconds with one decimal, " ms (", whole frames per second,
    // " fps)"; halves round away from zero.
    static std::string Readout(float smoothedDeltaTime);

private:
    std::string Text() const { return Readout(deltaTime); }
};

}  // namespace game
