/*
 * Looks up a graphic's group alpha and root canvas on each call, storing neither.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Pure virtual in the class, but derived destructors still call it, so a body must exist.
Graphic::~Graphic() = default;

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::EffectiveColor() const {
    Color shown = color;
    shown.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return shown;
}

Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

}  // namespace engine
