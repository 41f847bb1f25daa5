#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Canvas;

// Base of everything a canvas draws (images, texts). A graphic with raycastTarget takes
// pointer hits over its rect.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    ~Graphic() override = 0;
    static void Describe(TypeBuilder<Graphic>& t);

    // Returns the colour with the alpha of every enclosing canvas group applied.
    Color EffectiveColor() const;
    // Returns the root canvas this graphic draws on, or nullptr outside a canvas.
    Canvas* canvas() const;
};

}  // namespace engine
