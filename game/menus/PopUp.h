#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

// Opens a message panel with its text whenever its own object is shown.
class PopUp : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pop_up_panel;
    std::string text_to_show;
    engine::Ref<engine::Text> pop_up_text;

    static void Describe(engine::TypeBuilder<PopUp>& t);

    void OnEnable() override;
};

}  // namespace game
