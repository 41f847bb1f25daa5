#include "game/menus/ScaleIt.h"

#include "addons/tween/Tween.h"
#include "engine/core/GameObject.h"

namespace game {
namespace {

const engine::Vec3 kShownScale{0.8f, 0.4f, 1.0f};
const engine::Vec3 kHiddenScale{0.0f, 0.4f, 0.0f};
constexpr float kGrowSeconds = 1.0f;
constexpr float kShowSeconds = 4.0f;

}  // namespace

void ScaleIt::Describe(engine::TypeBuilder<ScaleIt>& t) { t.method("FalseIt", &ScaleIt::FalseIt); }

void ScaleIt::OnEnable() {
    tween::Scale(gameObject(), kShownScale, kGrowSeconds).setEase(tween::Ease::OutBack);
    // A hide left over from an earlier showing that was cut short must not end this one early.
    CancelInvoke("FalseIt");
    Invoke("FalseIt", kShowSeconds);
}

void ScaleIt::OnDisable() {
    // A grow still running from this showing would undo the reset.
    tween::Cancel(gameObject());
    transform().SetLocalScale(kHiddenScale);
}

void ScaleIt::FalseIt() { gameObject().SetActive(false); }

}  // namespace game
