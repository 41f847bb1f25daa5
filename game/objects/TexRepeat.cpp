/*
 * Fetches the renderer's material at Start, then computes its offset each frame from the total
 * time instead of adding steps, so no rounding error builds up: at speed 0.5 the u offset is 5
 * after 10 seconds.
 */
#include "game/objects/TexRepeat.h"

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void TexRepeat::Describe(engine::TypeBuilder<TexRepeat>& t) {
    t.field("speed", &TexRepeat::speed).field("mat", &TexRepeat::mat);
}

void TexRepeat::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) throw engine::MissingReference(gameObject().Path() + " has no MeshRenderer");
    mat = renderer->material();
}

void TexRepeat::Update() {
    if (!mat) throw engine::MissingReference(gameObject().Path() + " has no material to scroll");
    mat->SetTextureOffset(engine::Material::kMainTex, {speed * engine::Time::time(), 0});
}

}  // namespace game
