/*
 * Starts one endless tween that swings the object's scale to targetScale and back, half a second
 * each way.
 */
#include "game/menus/ScaleBtnEffect.h"

#include "addons/tween/Tween.h"

namespace game {

void ScaleBtnEffect::Describe(engine::TypeBuilder<ScaleBtnEffect>& t) {
    t.field("targetScale", &ScaleBtnEffect::targetScale);
}

void ScaleBtnEffect::Start() {
    tween::Scale(gameObject(), targetScale, 0.5f).setEase(tween::Ease::OutElastic).setLoopPingPong();
}

}  // namespace game
