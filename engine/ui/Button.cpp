#include "engine/ui/Button.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& t) { t.base<Selectable>().field("onClick", &Button::onClick); }

void Button::Press() {
    if (MayInteract()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*event*/) { Press(); }

}  // namespace engine
