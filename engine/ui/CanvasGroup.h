#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Fades, locks or hides from the pointer a whole UI subtree: its settings apply to its own
// object and every descendant. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Describe(TypeBuilder<CanvasGroup>& t);

    // Returns the product of the alphas of the enabled groups on the object and its parents.
    static float EffectiveAlpha(const GameObject& object);
    // False when an enabled group on the object or a parent is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    // False when an enabled group on the object or a parent does not block raycasts.
    static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
