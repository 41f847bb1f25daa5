#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

// The breakdown on a win panel: the stars earned, the time taken and the contacts made. It
// fills its labels from the gameplay controller's result each time the panel opens; with no
// result (no live controller, or a win without a countdown) the labels keep their texts.
class ResultPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> stars;
    engine::Ref<engine::Text> timeTaken;
    engine::Ref<engine::Text> contacts;

    static void Describe(engine::TypeBuilder<ResultPanel>& t);

    void OnEnable() override;
    // Writes the controller's result into the labels.
    void Show();
};

}  // namespace game
