#include "game/services/VarloAds.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "engine/core/Time.h"
#include "game/core/Keys.h"
#include "game/services/BackToMainMenuAd.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Counts the completed rewarded videos it is told about by name.
class RewardProbe : public engine::Behaviour {
public:
    int completed = 0;
    static void Describe(engine::TypeBuilder<RewardProbe>& t) {
        // The completion is delivered by method name, so the probe can count it only if the
        // handler is registered under exactly this name.
        t.method("onRewardedVideoAdCompleted", &RewardProbe::onRewardedVideoAdCompleted);
    }
    void onRewardedVideoAdCompleted() { ++completed; }
};

// One services object carrying the facade, and two UI elements for native and icon ads.
constexpr const char* kScene = R"({"scene": "Ads", "objects": [
  {"name": "Services", "components": [
    {"type": "VarloAds", "fields": {"userConsent": true}},
    {"type": "PlayerPrefManager"},
    {"type": "RewardProbe"}]},
  {"name": "Canvas", "children": [
    {"name": "Native", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 200]}}]},
    {"name": "Icon", "components": [{"type": "RectTransform"}]}]}]})";

// Consent is left out here, so the surviving facade starts with consent 0, where kScene gives 1.
constexpr const char* kTwoFacades = R"({"scene": "Ads", "objects": [
  {"name": "AdsA", "components": [{"type": "VarloAds"}, {"type": "PlayerPrefManager"}]},
  {"name": "AdsB", "components": [{"type": "VarloAds"}, {"type": "PlayerPrefManager"}]}]})";

class VarloAdsTest : public fixtures::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Has to come before any scene is loaded, because kScene names RewardProbe as a component
        // type.
        engine::TypeRegistry::Get().Register<RewardProbe>("RewardProbe");
    }

    // Loads the scene and runs its first frame, so every Start has run.
    void StartScene(const char* json = kScene) {
        LoadScene(json);
        RunFrames(1);
    }

    static VarloAds& Facade() { return *VarloAds::Instance(); }

    // Calls a registered method by name, as a bound button would.
    static void CallByName(engine::Component& component, const char* method) {
        // Looking the method up in the type's table also proves that it is registered; a direct
        // C++ call would pass without that.
        const engine::MethodInfo* info = component.Type().FindMethod(method);
        ASSERT_NE(info, nullptr) << method;
        engine::RuntimeLoadContext context;
        info->call(component, engine::Json(), context);
    }

    // Keeps the order of the lines but drops those with another prefix, such as "error ads: ..."
    // or "info ShowBigBannerTopRight". Tests that care about these compare the whole of lines
    // instead.
    std::vector<std::string> AdsLines() const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.rfind("info ads: ", 0) == 0) found.push_back(line);
        }
        return found;
    }
};

// Each row loads the scene afresh, checks the start-up lines, then calls the whole facade once and
// compares the complete log. With the flag set, only the two store page lines may remain. The rows
// with 1 and 7 show that the flag need not be exactly 1 to count as set.
TEST_F(VarloAdsTest, TheRemovedFlagStopsEveryAdButNotTheStorePages) {
    const std::string rateUs = "info open address: " + sdk::Ads::RateUsAddress();
    const std::string moreApps = "info open address: " + sdk::Ads::MoreAppsAddress();
    struct Case {
        const char* removeAds;  // nullptr: the key is missing
        bool removed;
    };
    // The missing key comes first: the store keeps what later rows write.
    for (const Case c : {Case{nullptr, false}, Case{"0", false}, Case{"1", true}, Case{"7", true}}) {
        SCOPED_TRACE(c.removeAds ? c.removeAds : "missing");
        // The SDK state outlives a scene load, so without this reset the initialisation of one row
        // would still be seen in the next.
        sdk::Ads::Reset();
        if (c.removeAds) engine::Prefs::SetInt(keys::kRemoveAds, std::stoi(c.removeAds));
        lines.clear();
        StartScene();
        // Consent 1 comes from the scene's userConsent field. The rewarded video is loaded for
        // placement 0 because SceneIndex is not set to 3 until after the start-up.
        const std::vector<std::string> startUp = {"info ads: init consent 1", "info ads: load rewarded 0",
                                                  "info ads: hide banner"};
        EXPECT_EQ(AdsLines(), c.removed ? std::vector<std::string>() : startUp);
        EXPECT_EQ(sdk::Ads::Initialised(), !c.removed);

        VarloAds& ads = Facade();
        engine::GameObject& icon = Object("/Canvas/Icon");
        ads.SceneIndex = 3;
        lines.clear();
        ads.ShowSmartBanner();
        ads.ShowBigBannerTopLeft();
        ads.ShowBigBannerTopRight();
        ads.HideBanner();
        ads.ShowInterstitial();
        ads.ShowNativeAd(&Object("/Canvas/Native"));
        ads.HideNativeAd();
        ads.ShowAdIcon(&icon);
        ads.HideAdIcon(&icon);
        // This pair takes its placement as an argument and ignores SceneIndex, so the log shows
        // icon 5 while the calls around it show 3.
        ads.MoreAppsShowAdIcon(&icon, 5);
        ads.MoreAppsHideAdIcon(&icon, 5);
        ads.LoadRewardedVideo();
        EXPECT_EQ(ads.IsRewardedVideoAvailable(), !c.removed);
        ads.ShowRewardedVideo();
        // Holds in every row: showing the video uses up the loaded one, and with ads removed there
        // was none to begin with.
        EXPECT_FALSE(ads.IsRewardedVideoAvailable());
        CallByName(ads, "RateUs");
        CallByName(ads, "MoreApps");

        std::vector<std::string> expected;
        if (!c.removed) {
            // Each banner request hides the current banner before it shows the new one, so the
            // three show calls give three hide and show pairs, and the lone HideBanner adds a
            // fourth hide. The top right variant also logs its own name between the two steps.
            expected = {"info ads: hide banner",
                        "info ads: show banner 3",
                        "info ads: hide banner",
                        "info ads: show banner 3",
                        "info ads: hide banner",
                        "info ShowBigBannerTopRight",
                        "info ads: show banner 3",
                        "info ads: hide banner",
                        "info ads: show interstitial 3",
                        "info ads: show native 3",
                        "info ads: hide native 3",
                        "info ads: show icon 3",
                        "info ads: hide icon 3",
                        "info ads: show icon 5",
                        "info ads: hide icon 5",
                        "info ads: load rewarded 3",
                        "info ads: show rewarded 3"};
        }
        // Appended outside the branch because the store pages open whether or not ads are removed.
        // They are the last two calls, so their lines come last.
        expected.push_back(rateUs);
        expected.push_back(moreApps);
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(VarloAdsTest, NativeAndIconAdsCoverTheirElementsCanvasRect) {
    StartScene();
    VarloAds& ads = Facade();
    engine::GameObject& native = Object("/Canvas/Native");
    engine::GameObject& icon = Object("/Canvas/Icon");
    ads.SceneIndex = 2;
    ads.ShowNativeAd(&native);
    ads.ShowAdIcon(&icon);

    // A reference to the live state, not a snapshot, which is why the check after HideAdIcon can
    // read it again without another query.
    const sdk::Ads::Screen& screen = sdk::Ads::OnScreen();
    const engine::UiRect nativeRect = engine::RectTransform::CanvasRect(native);
    ASSERT_EQ(screen.natives.size(), 1u);
    EXPECT_EQ(screen.natives[0].placement, 2);
    // The width is the 300 of the scene's sizeDelta, while the position is compared with what
    // CanvasRect computes for the same element.
    EXPECT_EQ(screen.natives[0].rect.width, 300);
    EXPECT_EQ(screen.natives[0].rect.x, nativeRect.x);
    EXPECT_EQ(screen.natives[0].rect.y, nativeRect.y);
    ASSERT_EQ(screen.icons.size(), 1u);
    EXPECT_EQ(screen.icons[0].key, VarloAds::IconKey(icon));
    EXPECT_EQ(screen.icons[0].rect.width, engine::RectTransform::CanvasRect(icon).width);

    ads.SceneIndex = 9;  // the icon is found by its element, whatever the placement
    ads.HideAdIcon(&icon);
    EXPECT_TRUE(screen.icons.empty());
}

// An icon placeholder inside a panel, and a second panel it may be moved to.
constexpr const char* kIconScene = R"({"scene": "Ads", "objects": [
  {"name": "Services", "components": [{"type": "VarloAds"}, {"type": "PlayerPrefManager"}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Panel", "children": [
      {"name": "Icon", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [80, 80]}},
                                      {"type": "VarloIconAd", "fields": {"sceneIndex": 3}}]}]},
    {"name": "Other"}]}]})";

// The test never asks for the icon itself: the VarloIconAd in the scene has shown it by the end of
// the first frame. The SDK state is not reset between the cases, so each has to end with no icon
// for the next one to find exactly one.
TEST_F(VarloAdsTest, AnIconAdIsRemovedByItsElementWhereverTheElementWent) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject& icon, engine::GameObject& other)> move;
    };
    const Case cases[] = {
        {"moved to another panel", [](engine::GameObject& icon, engine::GameObject& other) { icon.SetParent(&other); }},
        {"moved to the scene root", [](engine::GameObject& icon, engine::GameObject&) { icon.SetParent(nullptr); }},
        // Its placeholder asks for the hide while the engine takes it out of the scene.
        {"destroyed", [](engine::GameObject& icon, engine::GameObject&) { engine::Destroy(icon); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartScene(kIconScene);
        engine::GameObject& icon = Object("/Canvas/Panel/Icon");
        ASSERT_EQ(sdk::Ads::OnScreen().icons.size(), 1u);
        c.move(icon, Object("/Canvas/Other"));
        // Gives the engine a frame to carry out the destruction, so that the search by name below
        // no longer finds the icon in that case.
        RunFrames(1);
        // A moved icon is still found and is hidden here through the same element at its new
        // place. A destroyed one is not found, so its ad must already be gone through its
        // placeholder.
        if (engine::GameObject* still = engine::GameObject::Find("Icon")) Facade().HideAdIcon(still);
        EXPECT_TRUE(sdk::Ads::OnScreen().icons.empty());
    }
}

TEST_F(VarloAdsTest, AnSdkFailureIsLoggedAndEndsOnlyTheRestOfItsBlock) {
    StartScene();
    VarloAds& ads = Facade();
    engine::GameObject& icon = Object("/Canvas/Icon");
    ads.SceneIndex = 4;
    struct Case {
        const char* failing;
        std::function<void()> call;
        // The complete log of the call, not only its error line; an empty list means that the call
        // must log nothing.
        std::vector<std::string> lines;
    };
    // A failing hideBanner leaves no "show banner" line, since the rest of that block is skipped.
    // When showBanner fails, the hide and the name line are already logged and stay. The MoreApps
    // icon calls swallow the same failures that ShowAdIcon logs, so their lists are empty.
    const Case cases[] = {
        {"hideBanner", [&] { ads.ShowSmartBanner(); }, {"error ads: hideBanner failed"}},
        {"showBanner",
         [&] { ads.ShowBigBannerTopRight(); },
         {"info ads: hide banner", "info ShowBigBannerTopRight", "error ads: showBanner failed"}},
        {"showInterstitial", [&] { ads.ShowInterstitial(); }, {"error ads: showInterstitial failed"}},
        {"showIcon", [&] { ads.ShowAdIcon(&icon); }, {"error ads: showIcon failed"}},
        {"showIcon", [&] { ads.MoreAppsShowAdIcon(&icon, 2); }, {}},
        {"hideIcon", [&] { ads.MoreAppsHideAdIcon(&icon, 2); }, {}},
        {"showRewarded", [&] { ads.ShowRewardedVideo(); }, {"error ads: showRewarded failed"}},
        {"rateUs", [&] { ads.RateUs(); }, {"error ads: rateUs failed"}},
        {"moreApps", [&] { ads.MoreApps(); }, {"error ads: moreApps failed"}},
        {"", [&] { ads.ShowNativeAd(nullptr); }, {"error missing reference to GameObject"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // Replaces the failures of the row before: hideBanner fails in the first row, yet works
        // again in the second.
        sdk::Ads::SetFailing({c.failing});
        lines.clear();
        EXPECT_NO_THROW(c.call());
        EXPECT_EQ(lines, c.lines);
    }
    // Neither banner call got one up: the first stopped at its hide and the second failed at the
    // show itself.
    EXPECT_FALSE(sdk::Ads::OnScreen().banner);

    // The readiness query is not protected: its failure reaches the caller.
    sdk::Ads::SetFailing({"isRewardedReady"});
    EXPECT_THROW(ads.IsRewardedVideoAvailable(), std::runtime_error);
}

TEST_F(VarloAdsTest, AFailedInitialisationSkipsTheRestOfStartUp) {
    // Set before the scene is loaded, because the first frame already runs the initialisation.
    sdk::Ads::SetFailing({"init"});
    StartScene();
    // Neither the rewarded load nor the banner hide may follow the failed init. The failure has
    // the prefix "error ads: ", which AdsLines leaves out, so it is searched for in lines.
    EXPECT_TRUE(AdsLines().empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error ads: init failed"), lines.end());
    EXPECT_EQ(sdk::Ads::IsRewardedReady(0), false);
}

TEST_F(VarloAdsTest, ASecondFacadeRemovesItsObjectAndTheFirstKeepsServing) {
    // Both objects carry a facade and a preference manager. The whole second object goes, not just
    // its facade, which is why PlayerPrefManager logs its initialisation once and its instance
    // sits on the first object.
    StartScene(kTwoFacades);
    EXPECT_EQ(engine::FindByPathInLoadedScenes("/AdsB"), nullptr);
    engine::GameObject& first = Object("/AdsA");
    EXPECT_EQ(&Facade().gameObject(), &first);
    EXPECT_EQ(&PlayerPrefManager::Instance()->gameObject(), &first);
    EXPECT_EQ(sdk::Ads::Host(), &first);
    // Only the first one started.
    EXPECT_EQ(AdsLines(), (std::vector<std::string>{"info ads: init consent 0", "info ads: load rewarded 0",
                                                    "info ads: hide banner"}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "info initialized PlayerPrefManager"), 1);

    // Exactly one line may follow a single request; a second facade still at work would show up as
    // an extra one.
    lines.clear();
    Facade().SceneIndex = 6;
    Facade().ShowInterstitial();
    EXPECT_EQ(lines, std::vector<std::string>{"info ads: show interstitial 6"});
}

TEST_F(VarloAdsTest, InstanceSearchesTheScenesWhenTheRegisteredOneIsGone) {
    StartScene();
    engine::Destroy(Object("/Services"));
    RunFrames(1);
    EXPECT_FALSE(VarloAds::Instance());  // nothing left to find

    engine::GameObject& later = engine::GameObject::Create("LaterAds");
    // Awake runs within AddComponent, so the facade is registered without a frame in between.
    VarloAds& facade = later.AddComponent<VarloAds>();
    EXPECT_EQ(VarloAds::_instance.Get(), &facade);  // registered in Awake
    // Clears only the registration; the component lives on in the scene. Instance therefore has to
    // search for it, and the last check shows that it registers what it found.
    VarloAds::_instance.Reset();
    EXPECT_EQ(VarloAds::Instance().Get(), &facade);  // found by the search
    EXPECT_EQ(VarloAds::_instance.Get(), &facade);
}

TEST_F(VarloAdsTest, WithoutAnEngineTheAccessorsHandOutDetachedInstances) {
    engine::Prefs::SetInt(keys::kRemoveAds, 0);
    // From here on there are no scenes to search and no object to own a component, so Instance has
    // to supply a facade without an owner.
    engine_.reset();
    lines.clear();
    engine::Ref<VarloAds> ads = VarloAds::Instance();
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->OwnerOrNull(), nullptr);
    ads->HideBanner();  // the gate asks a detached PlayerPrefManager, which logs why
    // One line comes from the preference manager and one from the hide itself. Of the first only
    // the level is checked, so its wording may change freely.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("info ", 0), 0u);
    EXPECT_EQ(lines[1], "info ads: hide banner");

    ads->SceneIndex = 4;  // the next call hands out the same facade
    EXPECT_EQ(VarloAds::Instance().Get(), ads.Get());
    EXPECT_EQ(VarloAds::Instance()->SceneIndex, 4);
}

TEST_F(VarloAdsTest, AWatchedRewardedVideoReachesTheHostsHandlersByName) {
    StartScene();
    engine::GameObject& services = Object("/Services");
    RewardProbe& probe = *services.GetComponent<RewardProbe>();
    // The host is the object that carries the facade. The probe sits on the same object, which is
    // where the completion handler is looked up.
    EXPECT_EQ(sdk::Ads::Host(), &services);

    VarloAds& ads = Facade();
    ads.SceneIndex = 1;
    ads.LoadRewardedVideo();
    ads.ShowRewardedVideo();
    engine::Time::SetTimeScale(0);  // the video's clock is unscaled
    // Eleven frames of 0.25 s make 2.75 s, still short of the end. The twelfth reaches 3 s and
    // completes the video. A quarter is exact in binary, so the sum has no rounding error that
    // could shift the completion by a frame.
    for (int frame = 0; frame < 11; ++frame) engine_->Frame(0.25);
    EXPECT_EQ(probe.completed, 0);
    lines.clear();
    engine_->Frame(0.25);
    EXPECT_EQ(probe.completed, 1);
    EXPECT_EQ(lines, std::vector<std::string>{"info ads: rewarded completed 1"});
}


// A screen that asks for its banner as it opens, in the same creation pass as the facade of
// its scene (before any Start) or later.
struct EarlyBannerCase {
    // Becomes the last part of the test's name, so it may hold only characters that GoogleTest
    // accepts there.
    const char* name;
    const char* scene;
    const char* openLater;  // path of a screen opened after the first frame, or nullptr
    bool removed;
    // All ad lines from the scene load to the last frame, in order; a start-up that ran twice
    // would add lines and fail the comparison.
    std::vector<std::string> ads;
    // Placement of the banner still up at the end, or no value when there must be none.
    std::optional<int> banner;
};

constexpr const char* kBannerScreen = R"({"scene": "Ads", "objects": [
  {"name": "Services", "components": [{"type": "PlayerPrefManager"}, {"type": "VarloAds"}]},
  {"name": "Banner", "components": [{"type": "ShowSmartBanner", "fields": {"sceneIndex": 3}}]}]})";
constexpr const char* kSelectionScreen = R"({"scene": "Ads", "objects": [
  {"name": "Services", "components": [{"type": "PlayerPrefManager"}, {"type": "VarloAds"}]},
  {"name": "Selection", "components": [{"type": "SelectionSceneAds", "fields": {"sceneIndex": 2}}]}]})";
// The selection starts inactive and requests nothing until the test activates it, by which time
// the facade has started in the first frame.
constexpr const char* kClosedSelectionScreen = R"({"scene": "Ads", "objects": [
  {"name": "Services", "components": [{"type": "PlayerPrefManager"}, {"type": "VarloAds"}]},
  {"name": "Selection", "active": false, "components": [{"type": "SelectionSceneAds", "fields": {"sceneIndex": 2}}]}]})";

// GoogleTest finds this overload through the namespace of the type. Without it a failing case
// would be printed as the raw bytes of the struct.
void PrintTo(const EarlyBannerCase& c, std::ostream* out) { *out << c.name; }

// Adds the case parameter to the fixture and its helpers; the plain VarloAdsTest tests are not run
// again for each case.
class EarlyBannerTest : public VarloAdsTest, public ::testing::WithParamInterface<EarlyBannerCase> {};

// The start-up work runs once, before the first ad request, so its hide never takes away
// the banner a screen asked for.
TEST_P(EarlyBannerTest, TheStartUpRunsFirstAndOnceAndTheBannerStays) {
    const EarlyBannerCase& c = GetParam();
    engine::Prefs::SetInt(keys::kRemoveAds, c.removed ? 1 : 0);
    StartScene(c.scene);
    // StartScene has already run a frame, so the start-up is over before this screen makes its
    // first request.
    if (c.openLater) Object(c.openLater).SetActive(true);
    RunFrames(2);
    EXPECT_EQ(AdsLines(), c.ads);
    EXPECT_EQ(sdk::Ads::OnScreen().banner, c.banner);
    EXPECT_EQ(sdk::Ads::Initialised(), !c.removed);
}

// The rewarded line tells when the start-up ran. With the screen in the same pass it loads
// placement 3 or 2, since the screen's request had already set SceneIndex; with the screen opened
// later it loads 0. In each case with ads the start-up's hide precedes the screen's own lines, so
// the banner survives.
INSTANTIATE_TEST_SUITE_P(
    Screens, EarlyBannerTest,
    ::testing::Values(
        EarlyBannerCase{"SmartBannerWithTheFacade", kBannerScreen, nullptr, false,
                        {"info ads: init consent 0", "info ads: load rewarded 3", "info ads: hide banner",
                         "info ads: hide banner", "info ads: show banner 3"},
                        3},
        EarlyBannerCase{"SelectionWithTheFacade", kSelectionScreen, nullptr, false,
                        {"info ads: init consent 0", "info ads: load rewarded 2", "info ads: hide banner",
                         "info ads: show interstitial 2", "info ads: hide banner", "info ads: show banner 2"},
                        2},
        EarlyBannerCase{"SelectionOpenedLater", kClosedSelectionScreen, "/Selection", false,
                        {"info ads: init consent 0", "info ads: load rewarded 0", "info ads: hide banner",
                         "info ads: show interstitial 2", "info ads: hide banner", "info ads: show banner 2"},
                        2},
        EarlyBannerCase{"AdsRemoved", kBannerScreen, nullptr, true, {}, std::nullopt}),
    [](const ::testing::TestParamInfo<EarlyBannerCase>& info) { return std::string(info.param.name); });

// A first scene's facade kept across loads serves the later scenes; their own copies stand
// down without starting, and the banners their screens request stay up.
TEST_F(VarloAdsTest, AKeptFacadeServesLaterScenesWhoseCopiesNeverStart) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("zelvora-kept-facade-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "first.json") << R"({"scene": "First", "objects": [
      {"name": "Other"},
      {"name": "Kept", "components": [{"type": "PlayerPrefManager"}, {"type": "VarloAds", "fields": {"userConsent": true}},
        {"type": "DontDestroy"}]}]})";
    std::ofstream(folder / "menu.json") << R"({"scene": "Menu", "objects": [
      {"name": "VarloAds", "components": [{"type": "VarloAds"}, {"type": "PlayerPrefManager"}]},
      {"name": "MenuAds", "components": [{"type": "BackToMainMenuAd", "fields": {"sceneIndex": 5}}]}]})";
    // The flag is static, so a value left by an earlier test in this process would otherwise carry
    // over into the menu's request.
    BackToMainMenuAd::isBack = false;
    // The position in this table is the number that LoadNow takes: 0 loads First and 1 loads Menu.
    engine_->scenes().SetBuildTable(
        {{"First", (folder / "first.json").string(), {}}, {"Menu", (folder / "menu.json").string(), {}}});
    ASSERT_TRUE(engine_->scenes().LoadNow(0));
    RunFrames(1);
    // Held across the next load and compared by address afterwards, which works only because
    // DontDestroy keeps the object alive.
    engine::GameObject& kept = Object("/Kept");
    ASSERT_TRUE(engine::FindByPathInLoadedScenes("/Other"));

    lines.clear();
    ASSERT_TRUE(engine_->scenes().LoadNow(1));
    RunFrames(2);
    // Just the menu's own request. Had the menu's copy started, its consent, rewarded load and
    // start-up hide would be listed as well.
    EXPECT_EQ(AdsLines(), (std::vector<std::string>{"info ads: hide banner", "info ads: show banner 5"}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "info initialized PlayerPrefManager"), 0);
    EXPECT_EQ(sdk::Ads::OnScreen().banner, std::optional<int>(5));
    EXPECT_EQ(engine::FindByPathInLoadedScenes("/VarloAds"), nullptr);
    EXPECT_EQ(&Facade().gameObject(), &kept);
    EXPECT_EQ(&PlayerPrefManager::Instance()->gameObject(), &kept);
    EXPECT_EQ(sdk::Ads::Host(), &kept);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace game
