#include "engine/ui/RectMask2D.h"

namespace engine {

void RectMask2D::Describe(TypeBuilder<RectMask2D>& /*t*/) {}

}  // namespace engine
