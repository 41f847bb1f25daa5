#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <string>
#include <string_view>

namespace engine {

// The preferences as the game code reads and writes them: static calls that go to the installed
// store. Start-up installs the store opened from the data folder (or from --prefs); until then,
// and after an uninstall, calls go to a process-wide store kept in memory only.
class Prefs {
public:
    // Routes every later call to store, which the caller keeps alive; nullptr uninstalls.
    static void Install(PreferenceStore* store);
    // Returns the installed store, or the in-memory store when none is installed.
    static PreferenceStore& Store();

    // Returns the key's integer, or defaultValue when it is missing or holds text.
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Stores an integer under key.
    static void SetInt(std::string_view key, int value);
    // Returns the key's text, or defaultValue when it is missing or holds an integer.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // Stores a text under key.
    static void SetString(std::string_view key, std::string_view value);
    // Returns whether the key holds a value.
    static bool HasKey(std::string_view key);
};

}  // namespace engine
