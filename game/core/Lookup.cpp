/*
 * Range-checks a child index before the lookup, so a failure names the parent's path and its child
 * count.
 */
#include "game/core/Lookup.h"

#include <string>

#include "engine/core/Errors.h"

namespace game {

engine::GameObject& ChildAt(const engine::GameObject& parent, long long index) {
    if (index < 0 || index >= parent.childCount()) {
        throw engine::MissingReference("child " + std::to_string(index) + " of " + parent.Path() + " (it has " +
                                       std::to_string(parent.childCount()) + ")");
    }
    // The check above keeps the index below the child count, so this narrowing loses nothing.
    return parent.GetChild(static_cast<int>(index));
}

}  // namespace game
