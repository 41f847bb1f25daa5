#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::Describe(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .field("preserveAspect", &Image::preserveAspect);
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

}  // namespace engine
