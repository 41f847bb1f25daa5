#pragma once

#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

// The lines under the level buttons of the level selection: the best stars and time of each
// won level, and for a closed bonus level the stars it still needs. Entry i of `labels` is the
// line of level i + 1.
class LevelRecordLabels : public engine::Behaviour {
public:
    engine::Array<engine::Ref<engine::Text>> labels;

    static void Describe(engine::TypeBuilder<LevelRecordLabels>& t);

    void Start() override;
    // Writes every line from the stored results.
    void Refresh();
};

}  // namespace game
