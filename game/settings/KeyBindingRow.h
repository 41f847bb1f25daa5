#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

// One driving control on the settings screen: shows its key; its button waits for the next
// key pressed and gives it to the control (Escape gives up waiting, a key that cannot be taken
// keeps the old one), and its reset button brings back the control's own key.
class KeyBindingRow : public engine::Behaviour {
public:
    std::string control;              // authored: "Gas", "Brake", "Left", "Right"
    engine::Ref<engine::Text> value;  // authored: the label showing the key

    static void Describe(engine::TypeBuilder<KeyBindingRow>& t);

    // Waits for the next key.
    void Rebind();
    // Goes back to the control's own key.
    void UseOwnKey();
    void Refresh();
    bool waiting() const { return waiting_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool waiting_ = false;
    bool armed_ = false;  // the frame of the press that started the wait is over
};

}  // namespace game
