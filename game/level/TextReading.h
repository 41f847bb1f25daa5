#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

// Types the level's briefing into its label, one character at a time, with the typing sound.
class TextReading : public engine::Behaviour {
public:
    engine::Ref<engine::Text> thisText;

    static void Describe(engine::TypeBuilder<TextReading>& t);

    void Start() override;

    // Returns the briefing of a level, 1 to 10; throws MissingReference for any other number.
    static const std::string& Briefing(int level);

private:
    engine::Routine Typing();
    std::vector<std::string> texts() const;

    std::array<std::string, 10> text;
    int n = 0;

public:
    TextReading();
};

}  // namespace game
