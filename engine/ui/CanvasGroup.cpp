/*
 * Works out what the groups on an object and its parents mean for it together, walking up the tree
 * on each call with nothing cached. Alphas multiply, while a single enabled group that refuses
 * settles the other two questions.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float product = 1;
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            // Two nested groups at 0.5 give 0.25; with no enabled group the result stays 1.
            if (group->enabled()) product *= group->alpha;
        }
    }
    return product;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            // One refusal is final: an interactable group nearer the object cannot lift a lock set
            // further up.
            if (group->enabled() && !group->interactable) return false;
        }
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (group->enabled() && !group->blocksRaycasts) return false;
        }
    }
    return true;
}

}  // namespace engine
