#pragma once

#include "engine/core/GameObject.h"

// Checked lookups by the numbers the game saves (1-based car, level and choice numbers).
namespace game {

// Returns the 0-based entry of a 1-based number. Saved values can be any 32-bit number, so the
// step down is taken in 64 bits and cannot overflow; the checked lookup then rejects it.
constexpr long long EntryOf(int number) { return static_cast<long long>(number) - 1; }

// Returns child `index` of an object; throws MissingReference when there is no such child.
engine::GameObject& ChildAt(const engine::GameObject& parent, long long index);

}  // namespace game
