/*
 * Checks that ComposedKey joins a prefix and a number in plain decimal, over a table of zero,
 * negative, two-digit and empty-prefix cases, then against two ready-made key constants.
 */
#include "game/core/Keys.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(KeysTest, ComposedKeyAppendsTheNumberInDecimal) {
    struct Case {
        std::string_view prefix;
        int number;
        const char* expected;
    };
    const Case cases[] = {
        {keys::kCarColor, 3, "CarColor3"},
        {keys::kTyre, 5, "Tyre5"},
        {keys::kCurrentSticker, 2, "CurrentSticker2"},
        {keys::kStickerColorModel, 1, "StickerColorModel1"},
        {keys::kCustomCar, 2, "CustomCar2"},
        {keys::kTyreColor, 10, "TyreColor10"},  // no padding, no separator
        {keys::kTyre, 0, "Tyre0"},
        {keys::kTyre, -3, "Tyre-3"},  // the sign stays; no reader uses such a key
        {"", 7, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposedKey(c.prefix, c.number), c.expected) << c.prefix << " + " << c.number;
    }
    // Ready-made constants must spell exactly what ComposedKey builds, or code using one form
    // would miss the value stored under the other.
    EXPECT_EQ(ComposedKey(keys::kCustomCar, 1), keys::kCustomCar1);
    EXPECT_EQ(ComposedKey(keys::kStickerModel, 2), keys::kStickerModel2);
}

}  // namespace
}  // namespace game
