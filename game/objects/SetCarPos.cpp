/*
 * On disable, replaces only the y of the position with the fixed height, keeping x and z.
 */
#include "game/objects/SetCarPos.h"

namespace game {
namespace {

constexpr float kStandingHeight = 1.3f;

}  // namespace

void SetCarPos::Describe(engine::TypeBuilder<SetCarPos>& /*t*/) {}

void SetCarPos::OnDisable() {
    const engine::Vec3 position = transform().position();
    transform().SetPosition({position.x, kStandingHeight, position.z});
}

}  // namespace game
