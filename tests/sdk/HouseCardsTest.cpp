/*
 * Checks the overlay items that stand in for ads: where they lie, how they are marked and which of
 * them react to presses. Tests show a placement through Ads, then either read the items HouseCards
 * adds for it or drive input and engine frames and look at Ads::OnScreen and the log. Ads, Input
 * and CanvasScaler keep state outside the fixture, so each test starts from reset ads and ends
 * with all three reset.
 */
#include "sdk/ads/HouseCards.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/startup/SystemStartup.h"
#include "engine/ui/CanvasScaler.h"
#include "sdk/ads/Ads.h"
#include "sdk/ads/AdsClock.h"

namespace sdk {
namespace {

class HouseCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            lines_.push_back(std::string(engine::Log::LevelName(level)) + " " + std::string(text));
        });
        // Ads are reset before the engine exists, and AdsClock joins it in the Services slot, so
        // the frames a test runs include the ads' own system. The Audio slot is left empty.
        Ads::Reset();
        engine_ = std::make_unique<engine::Engine>();
        engine::SystemStartup startup;
        startup.Leave(engine::SystemSlot::Audio);
        startup.Add(engine::SystemSlot::Services, std::make_unique<AdsClock>());
        engine::StartSystems(*engine_, std::move(startup));
    }
    void TearDown() override {
        // The engine goes first, so its systems are gone before the state they may use is reset.
        // The input reset also drops the Escape key that the last test leaves held down.
        engine_.reset();
        Ads::Reset();
        engine::Input::Reset();
        engine::CanvasScaler::Reset();
        engine::Log::RemoveListener(listener_);
        engine::Log::SetStderr(true);
    }
    static std::vector<engine::OverlayItem> Items() {
        std::vector<engine::OverlayItem> items;
        HouseCards::AddItems(items);
        return items;
    }
    // The tolerance of 0.001 units on each edge absorbs float rounding in scaled layouts; an item
    // sticking out by 0.01 still fails.
    static bool Inside(const engine::UiRect& inner, const engine::UiRect& outer) {
        const float e = 1e-3f;
        return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
               inner.y + inner.height <= outer.y + outer.height + e;
    }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> lines_;
    int listener_ = 0;
};

TEST_F(HouseCardsTest, EveryCardStaysInsideItsPlacementOnAnyScreen) {
    const engine::UiRect icon{1180, 500, 84, 84};
    const engine::UiRect wide{340, 300, 600, 110};
    const engine::UiRect tall{100, 200, 260, 360};
    for (auto [w, h] : {std::pair{1280, 720}, {1280, 800}, {1024, 768}, {2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is set before the table is built because Ads::BannerRect() is read while
        // building it, so the banner is held against the rectangle for this screen.
        engine::CanvasScaler::SetDrawableSize(w, h);
        struct Case {
            const char* title;
            void (*show)();
            engine::UiRect rect;
        };
        // show is a plain function pointer, so its lambdas cannot capture icon, wide or tall.
        // Their rectangles are written out again and must be kept equal to the constants above.
        const Case cases[] = {
            {"banner", [] { Ads::ShowBanner(2); }, Ads::BannerRect()},
            {"icon",
             [] {
                 Ads::ShowIcon(3, {1180, 500, 84, 84}, "/Canvas/AdIcon");
             },
             icon},
            {"wide native",
             [] {
                 Ads::ShowNative(1, {340, 300, 600, 110});
             },
             wide},
            {"tall native",
             [] {
                 Ads::ShowNative(4, {100, 200, 260, 360});
             },
             tall},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            Ads::Reset();
            c.show();
            const auto items = Items();
            // With no items the loop below would check nothing, so an empty list ends the test
            // here.
            ASSERT_FALSE(items.empty());
            bool marked = false;
            for (const auto& item : items) {
                EXPECT_TRUE(Inside(item.rect, c.rect)) << item.text;
                EXPECT_FALSE(item.onClick) << "only an interstitial's close takes presses";
                if (!item.text.empty()) {
                    EXPECT_GE(item.fontSize, 12) << item.text;
                }
                marked = marked || item.text == "AD";
            }
            EXPECT_TRUE(marked) << "a house card says it is an ad";
        }
        const engine::Vec2 screen = engine::CanvasScaler::ScreenSize();
        EXPECT_NEAR(Ads::BannerRect().x + Ads::BannerRect().width / 2, screen.x / 2, 1e-3f);
        EXPECT_EQ(Ads::BannerRect().y, 0);
    }
}

TEST_F(HouseCardsTest, AnInterstitialClosesAtOnceByItsCrossOrTheBackKeys) {
    for (const char* key : {"cross", "Escape", "Gamepad b"}) {
        SCOPED_TRACE(key);
        Ads::ShowInterstitial(3);
        // Drops whatever showing the ad logged, so the exact comparison at the end of the turn
        // sees the closing alone.
        lines_.clear();
        const auto items = Items();
        std::vector<const engine::OverlayItem*> closers;
        for (const auto& item : items) {
            if (item.onClick) closers.push_back(&item);
        }
        // Exactly one item may be pressable. Stopping here otherwise also keeps front() from being
        // called on an empty list.
        ASSERT_EQ(closers.size(), 1u);
        if (std::string(key) == "cross") {
            closers.front()->onClick();
        } else {
            // The key is down for one frame and up for the next, so the next turn starts with it
            // released. One close line over both frames shows that the press counts once.
            engine::Input::SetKey(key, true);
            engine_->Frame(1.0 / 60);
            engine::Input::SetKey(key, false);
            engine_->Frame(1.0 / 60);
        }
        EXPECT_FALSE(Ads::OnScreen().interstitial);
        EXPECT_EQ(lines_, std::vector<std::string>{"info ads: close interstitial 3"});
    }
}

TEST_F(HouseCardsTest, BackKeysLeaveTheGameAloneWhenNoInterstitialIsUp) {
    Ads::ShowBanner(1);
    lines_.clear();
    engine::Input::SetKey("Escape", true);
    engine_->Frame(1.0 / 60);
    EXPECT_TRUE(lines_.empty());
    EXPECT_TRUE(Ads::OnScreen().banner);
}

}  // namespace
}  // namespace sdk
