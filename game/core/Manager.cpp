#include "game/core/Manager.h"

namespace game {

Manager& Manager::Instance() {
    // Never deleted: the flags outlive every scene and every static destructor.
    static Manager* const instance = new Manager();
    return *instance;
}

}  // namespace game
