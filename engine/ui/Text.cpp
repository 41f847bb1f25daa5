/*
 * Registers a label's own fields by name on top of those of Graphic, so that generic code can
 * reach them.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
    t.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("font", &Text::font)
        .field("outlineColor", &Text::outlineColor)
        .field("shadowColor", &Text::shadowColor)
        .field("effectDistance", &Text::effectDistance);
}

}  // namespace engine
