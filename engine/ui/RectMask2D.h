#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Clips the element's subtree to its rect: pointer hits outside it are ignored (a scroll
// view's viewport carries one). The renderer clips drawing to the same rect.
class RectMask2D : public Component {
public:
    static void Describe(TypeBuilder<RectMask2D>& t);
};

}  // namespace engine
