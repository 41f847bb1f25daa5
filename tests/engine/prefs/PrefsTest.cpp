/*
 * Checks that the static Prefs calls act on whichever store was last installed, and on a separate
 * in-memory store once null is installed. One test walks through both states in order, because the
 * installed pointer is static state.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(PrefsTest, CallsGoToTheInstalledStoreOrTheMemoryStore) {
    auto installed = PreferenceStore::Open(":memory:");
    // Declared after installed, so it is destroyed first: Prefs lets go of the raw pointer before
    // the store is freed, even on an early exit.
    struct Uninstall {
        ~Uninstall() { Prefs::Install(nullptr); }
    } uninstall;

    Prefs::Install(installed.get());
    EXPECT_EQ(&Prefs::Store(), installed.get());
    Prefs::SetInt("PrefsTest.Coins", 5);
    Prefs::SetString("PrefsTest.Name", "Ann");
    EXPECT_EQ(installed->GetInt("PrefsTest.Coins"), 5);
    EXPECT_EQ(installed->GetString("PrefsTest.Name"), "Ann");
    EXPECT_EQ(Prefs::GetInt("PrefsTest.Coins"), 5);
    EXPECT_EQ(Prefs::GetString("PrefsTest.Name"), "Ann");
    // This key holds the string "Ann", so reading it as an integer gives the caller's default.
    EXPECT_EQ(Prefs::GetInt("PrefsTest.Name", 9), 9);
    EXPECT_TRUE(Prefs::HasKey("PrefsTest.Coins"));

    Prefs::Install(nullptr);
    PreferenceStore& memory = Prefs::Store();
    EXPECT_NE(&memory, installed.get());
    EXPECT_EQ(memory.Path(), ":memory:");
    EXPECT_FALSE(Prefs::HasKey("PrefsTest.Coins"));
    Prefs::SetInt("PrefsTest.Fallback", 3);
    EXPECT_EQ(Prefs::GetInt("PrefsTest.Fallback"), 3);
    EXPECT_EQ(&Prefs::Store(), &memory);
    EXPECT_FALSE(installed->HasKey("PrefsTest.Fallback"));
}

}  // namespace
}  // namespace engine
