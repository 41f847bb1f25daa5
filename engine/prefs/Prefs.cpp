/*
 * Forwards each preference call to the store installed at that moment, or to one shared in-memory
 * store when none is.
 */
#include "engine/prefs/Prefs.h"

#include <memory>

namespace engine {
namespace {

// Set and read on the game thread only, like the store itself.
PreferenceStore* installedStore = nullptr;

PreferenceStore& MemoryStore() {
    // Built on first use and kept until exit; values set here never reach a file.
    static const std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(":memory:");
    return *store;
}

}  // namespace

// Not owned: the store must stay alive while installed. Null switches back to the memory store,
// and no values are copied either way.
void Prefs::Install(PreferenceStore* store) { installedStore = store; }

PreferenceStore& Prefs::Store() { return installedStore ? *installedStore : MemoryStore(); }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }

void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }

}  // namespace engine
