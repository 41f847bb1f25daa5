/*
 * Resolves a store address anew at each call: Setting reads the environment variable and falls
 * back to the built-in default when it is unset, empty or refused by Acceptable.
 */
#include "game/menus/StoreLinks.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/WebAddress.h"

namespace game {
namespace {

std::string Setting(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset and falls back silently; only a refused address is logged.
    if (value == nullptr || *value == '\0') return std::string(fallback);
    if (!StoreLinks::Acceptable(value)) {
        engine::Log::Error(std::string(variable) + " is not an http, https or market address; using " +
                           std::string(fallback));
        return std::string(fallback);
    }
    return value;
}

}  // namespace

bool StoreLinks::Acceptable(std::string_view address) {
    return engine::WebAddress::IsWeb(address) || engine::WebAddress::HasScheme(address, "market");
}

std::string StoreLinks::GamePage() { return Setting("ZELVORA_GAME_STORE_URL", kDefaultGamePage); }

std::string StoreLinks::DeveloperPage() { return Setting("ZELVORA_DEVELOPER_STORE_URL", kDefaultDeveloperPage); }

}  // namespace game
