/*
 * Activates and deactivates scene objects that carry ad triggers, then compares the ad requests
 * they log with exact, ordered lists. SetUp loads one shared scene, runs a frame and marks the end
 * of the log, so requests made during start-up stay out of a test's first TakeAds. Timed behaviour
 * is checked by stepping whole frames up to a point in scaled time, which stands still while the
 * time scale is 0. The flags isBack and RewardNo are static and outlive a scene, so they are reset
 * before the scene is loaded.
 */
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/services/BackToMainMenuAd.h"
#include "game/services/MiniGamesAds.h"
#include "game/services/RewardedVideo.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

// A facade, a main-menu trigger (inactive), an icon placeholder, a panel with a native-ad
// placeholder inside, a plain panel, a privacy panel and a mini-game canvas.
constexpr const char* kScene = R"({"scene": "Triggers", "objects": [
  {"name": "Services", "components": [{"type": "VarloAds"}, {"type": "PlayerPrefManager"}]},
  {"name": "Menu", "active": false, "components": [{"type": "BackToMainMenuAd", "fields": {"sceneIndex": 2}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Icon", "active": false, "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [80, 80]}}, {"type": "VarloIconAd", "fields": {"sceneIndex": 4}}]},
    {"name": "NativePanel", "active": false, "components": [
      {"type": "RectTransform"}, {"type": "PanelAds", "fields": {"bigBannerIndex": 6, "smartBannerIndex": 7}}],
     "children": [{"name": "Native", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [300, 200]}}, {"type": "VarloNativeAd", "fields": {"sceneIndex": 8}}]}]},
    {"name": "PausePanel", "active": false, "components": [
      {"type": "RectTransform"},
      {"type": "PanelAds", "fields": {"BigBannerPostion": "TopRight", "bigBannerIndex": 3, "smartBannerIndex": 1}}]},
    {"name": "Privacy", "active": false, "components": [{"type": "RectTransform"}, {"type": "PrivacyPolicyAd", "fields": {"sceneIndex": 5}}]}]},
  {"name": "MiniCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 3}},
    {"type": "MiniGamesAds", "fields": {"loadingPanal": "/MiniCanvas/Loading"}}, {"type": "RewardedVideo"}],
   "children": [{"name": "Loading", "components": [{"type": "RectTransform"}]}]}]})";

class AdTriggersTest : public fixtures::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        BackToMainMenuAd::isBack = false;
        RewardedVideo::RewardNo = 0;
        LoadScene(kScene);
        RunFrames(1);
        mark_ = lines.size();
    }

    // The "ads: " lines since the last call.
    std::vector<std::string> TakeAds() {
        // Matches only at the start of a line. The prefix is 10 characters long, so "info ads:
        // show icon 4" comes back as "show icon 4".
        std::vector<std::string> found;
        for (std::size_t i = mark_; i < lines.size(); ++i) {
            if (lines[i].rfind("info ads: ", 0) == 0) found.push_back(lines[i].substr(10));
        }
        // Moving the mark makes each request count once. A test that cleared `lines` would have to
        // reset mark_ too, or new entries below the old mark would be skipped.
        mark_ = lines.size();
        return found;
    }
    // Runs frames until `seconds` of scaled time have passed since start-up.
    void RunUntil(double seconds) {
        while (engine::Time::timeAsDouble() + 1e-9 < seconds) RunFrames(1);
    }

    // Index in the fixture's log of the first line that TakeAds has not looked at yet.
    std::size_t mark_ = 0;
};

using LineList = std::vector<std::string>;

// The static isBack flag carries the memory between activations: the first one finds it false and
// asks for no interstitial, later ones do. The scene's sceneIndex of 2 is the placement in both
// kinds of request.
TEST_F(AdTriggersTest, MainMenuSkipsTheInterstitialOnlyTheFirstTime) {
    engine::GameObject& menu = Object("/Menu");
    const LineList expected[] = {
        {"hide banner", "show banner 2"},
        {"show interstitial 2", "hide banner", "show banner 2"},
        {"show interstitial 2", "hide banner", "show banner 2"},
    };
    // The loop variable hides the fixture's log of the same name, but TakeAds still reads the log.
    // Nothing is taken after the deactivation, so a request made there would turn up at the front
    // of the next expected list and fail it.
    for (const LineList& lines : expected) {
        menu.SetActive(true);
        EXPECT_EQ(TakeAds(), lines);
        menu.SetActive(false);
    }
    EXPECT_TRUE(BackToMainMenuAd::isBack);
}

TEST_F(AdTriggersTest, PanelAdsWithAndWithoutANativeAd) {
    struct Case {
        const char* panel;
        LineList opened;
        LineList closed;
    };
    // bigBannerIndex numbers the interstitial as well as the big banner, which is why 6 still
    // appears when the native ad takes the banner's place. Closing uses smartBannerIndex, 7 or 1,
    // and the native ad is hidden because its object goes inactive with the panel.
    const Case cases[] = {
        // The native ad inside the panel replaces the big banner; the interstitial stays.
        {"/Canvas/NativePanel", {"show interstitial 6", "show native 8"}, {"hide banner", "show banner 7", "hide native 8"}},
        {"/Canvas/PausePanel", {"hide banner", "show banner 3", "show interstitial 3"}, {"hide banner", "show banner 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        Object(c.panel).SetActive(true);
        EXPECT_EQ(TakeAds(), c.opened);
        Object(c.panel).SetActive(false);
        EXPECT_EQ(TakeAds(), c.closed);
    }
    // These lines lack the "ads: " prefix, so TakeAds drops them and the whole log is searched
    // instead. The corner in the first one comes from the BigBannerPostion field of PausePanel.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "info ShowBigBannerTopRight"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "info OnDisable In PanelAds"), lines.end());
}

TEST_F(AdTriggersTest, IconCycleRunsOnScaledTimeAndFreezesWhilePaused) {
    Object("/Canvas/Icon").SetActive(true);
    const double start = engine::Time::timeAsDouble();
    EXPECT_EQ(TakeAds(), LineList{"show icon 4"});
    struct Step {
        double at;  // seconds after enabling
        LineList ads;
    };
    // The icon shows for 8 seconds and hides for half a second, a period of 8.5: the second hide
    // falls at 8.5 + 8 = 16.5 and the next show at 17.0. The empty steps prove that nothing fires
    // early.
    const Step steps[] = {{7.9, {}},
                          {8.0, {"hide icon 4"}},
                          {8.5, {"show icon 4"}},
                          {16.4, {}},
                          {16.5, {"hide icon 4"}},
                          {17.0, {"show icon 4"}}};
    for (const Step& step : steps) {
        RunUntil(start + step.at);
        EXPECT_EQ(TakeAds(), step.ads) << "at " << step.at;
    }
    engine::Time::SetTimeScale(0);
    // These 1200 frames add no scaled time, so the wait that began at 17.0 must not move on.
    RunFrames(60 * 20);
    EXPECT_EQ(TakeAds(), LineList{});
    engine::Time::SetTimeScale(1);
    // The third hide is due at 17 + 8 = 25 and the show at 25.5, counted from `start` as if the
    // pause had not happened. Both land in one take.
    RunUntil(start + 25.5);
    EXPECT_EQ(TakeAds(), (LineList{"hide icon 4", "show icon 4"}));
}

TEST_F(AdTriggersTest, PrivacyPanelTakesTheBannerAndIconAwayAndRestartsTheCycle) {
    Object("/Canvas/Icon").SetActive(true);
    // Opening the panel 5 seconds into the cycle tells a restart from a resume: a resumed cycle
    // would hide the icon 3 seconds after closing, a restarted one after the full 8.
    RunUntil(engine::Time::timeAsDouble() + 5);
    TakeAds();
    Object("/Canvas/Privacy").SetActive(true);
    EXPECT_EQ(TakeAds(), (LineList{"hide banner", "hide icon 4"}));
    RunFrames(60 * 10);
    EXPECT_EQ(TakeAds(), LineList{});  // the cycle is stopped while the panel is open
    Object("/Canvas/Privacy").SetActive(false);
    const double reopened = engine::Time::timeAsDouble();
    EXPECT_EQ(TakeAds(), (LineList{"hide banner", "show banner 5", "show icon 4"}));
    RunUntil(reopened + 7.9);
    EXPECT_EQ(TakeAds(), LineList{});
    RunUntil(reopened + 8.0);
    EXPECT_EQ(TakeAds(), LineList{"hide icon 4"});
}

TEST_F(AdTriggersTest, MiniGameInterstitialCoversTheScreenAndWaitsForTime) {
    auto& mini = *Object("/MiniCanvas").GetComponent<MiniGamesAds>();
    auto& canvas = *Object("/MiniCanvas").GetComponent<engine::Canvas>();
    engine::GameObject& loading = Object("/MiniCanvas/Loading");
    // The scene authors a sorting order of 3 and an active loading panel, so both values here show
    // what the component does at start-up.
    EXPECT_EQ(canvas.sortingOrder, -1);
    EXPECT_FALSE(loading.activeSelf());
    TakeAds();

    engine::Time::SetTimeScale(0);
    // The cover goes up inside the call itself, even at time scale 0; only the request and the
    // removal wait for scaled time.
    mini.ShowInterstitial();
    EXPECT_TRUE(loading.activeSelf());
    EXPECT_EQ(canvas.sortingOrder, 100);
    RunFrames(60 * 5);
    EXPECT_EQ(TakeAds(), LineList{});  // paused: nothing requested, the panel stays
    EXPECT_TRUE(loading.activeSelf());

    engine::Time::SetTimeScale(1);
    const double resumed = engine::Time::timeAsDouble();
    // The request is due about 2.5 seconds after time resumes and the cover drops about half a
    // second later. The 0.05 second margins leave room for the frame length.
    RunUntil(resumed + 2.45);
    EXPECT_EQ(TakeAds(), LineList{});
    RunUntil(resumed + 2.55);
    EXPECT_EQ(TakeAds(), LineList{"show interstitial 0"});
    EXPECT_TRUE(loading.activeSelf());
    RunUntil(resumed + 3.05);
    EXPECT_FALSE(loading.activeSelf());
    EXPECT_EQ(canvas.sortingOrder, -1);
}

TEST_F(AdTriggersTest, RewardedVideoOnDemandWithNothingReady) {
    auto& rewarded = *Object("/MiniCanvas").GetComponent<RewardedVideo>();
    // Enabling the panel preloaded placement 1; the facade preloaded placement 0. Use both up.
    sdk::Ads::ShowRewarded(1);
    sdk::Ads::ShowRewarded(0);
    ASSERT_FALSE(sdk::Ads::IsRewardedReady(1));
    ASSERT_FALSE(sdk::Ads::IsRewardedReady(0));
    TakeAds();
    // Set after the two shows above, so that the 1 checked at the end comes from the call under
    // test.
    RewardedVideo::RewardNo = 0;
    rewarded.OnShowRewardedVideo();
    // The stand-in loads at once, so the video requested for placement 1 is ready and plays;
    // placement 0 is left alone.
    EXPECT_EQ(TakeAds(), (LineList{"load rewarded 1", "show rewarded 1"}));
    EXPECT_EQ(RewardedVideo::RewardNo, 1);
}

TEST_F(AdTriggersTest, TriggersWithoutAFacadeDoNothing) {
    LoadScene(R"({"scene": "Bare", "objects": [
      {"name": "Menu", "components": [{"type": "BackToMainMenuAd"}, {"type": "ShowbannerAd"},
        {"type": "SelectionSceneAds"}, {"type": "LoadingAd"}]}]})");
    // This scene has no VarloAds object, and the triggers run through both enabling and disabling
    // without one. isBack staying false shows that the first-visit flag is not used up when no ad
    // could be asked for.
    RunFrames(2);
    Object("/Menu").SetActive(false);
    RunFrames(1);
    EXPECT_EQ(TakeAds(), LineList{});
    EXPECT_FALSE(BackToMainMenuAd::isBack);
    // Checks the whole captured log, not just the part since the mark, so an exception logged by a
    // trigger would fail here.
    for (const std::string& line : lines) EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

}  // namespace
}  // namespace game
