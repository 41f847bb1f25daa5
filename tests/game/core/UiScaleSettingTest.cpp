/*
 * Runs stored UI scale percentages through UiScaleSetting::Apply and checks the canvas scale, the
 * logged error and the stored value. The rows share one engine and one preference store, so the
 * row with nothing stored has to come first: once a row has written the key, it stays.
 */
#include "game/core/UiScaleSetting.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/prefs/Prefs.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/Keys.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

class UiScaleSettingTest : public testsupport::EngineFixture {
protected:
    UiScaleSettingTest() : EngineFixture("uiscale") {}
    // The canvas scale is static and would otherwise carry over into the next test.
    ~UiScaleSettingTest() override { engine::CanvasScaler::Reset(); }
};

TEST_F(UiScaleSettingTest, StoredPercentReachesTheCanvasAndStrayValuesReadAsTheDefault) {
    struct Case {
        std::optional<int> stored;
        int percent;
        bool error;
    };
    // 75 and 150 pass while 74 and 151 fall back to 100, so both ends belong to the range.
    const Case cases[] = {
        {std::nullopt, 100, false}, {75, 75, false}, {150, 150, false}, {120, 120, false}, {74, 100, true},
        {151, 100, true},           {0, 100, true},  {-100, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : std::string("missing"));
        if (c.stored) engine::Prefs::SetInt(keys::kUiScale, *c.stored);
        lines.clear();
        UiScaleSetting::Apply();
        EXPECT_FLOAT_EQ(engine::CanvasScaler::uiScale(), static_cast<float>(c.percent) / 100.0f);
        const auto errors = Lines("error ");
        ASSERT_EQ(errors.size(), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_NE(errors.front().find("UiScale"), std::string::npos) << errors.front();
        }
        // A bad value stays stored as it is: only the reading falls back.
        if (c.stored) {
            EXPECT_EQ(engine::Prefs::GetInt(keys::kUiScale), *c.stored);
        }
    }
}

}  // namespace
}  // namespace game
