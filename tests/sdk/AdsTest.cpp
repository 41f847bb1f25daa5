/*
 * Checks the ads layer by what can be observed of it: the log line a request writes, the state
 * reported as on screen, and the events that reach a host object. The fixture records log lines as
 * text and gives the ads an engine with an empty scene, so timed closings can be driven frame by
 * frame and a scene change can be provoked. The ads state is static and outlives a test, which is
 * why it is reset before and after each one. Tests that compare the recorded lines usually clear
 * them just before the step they look at.
 */
#include "sdk/ads/Ads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

// Counts the ad events it receives by name.
class AdEventProbe : public engine::Behaviour {
public:
    int shown = 0;
    int completed = 0;
    static void Describe(engine::TypeBuilder<AdEventProbe>& t) {
        // Events are delivered by these registered strings, so changing one would leave its
        // counter at zero.
        t.method("onRewardedVideoAdShown", &AdEventProbe::onRewardedVideoAdShown)
            .method("onRewardedVideoAdCompleted", &AdEventProbe::onRewardedVideoAdCompleted);
    }
    void onRewardedVideoAdShown() { ++shown; }
    void onRewardedVideoAdCompleted() { ++completed; }
};

// Registers nothing by the event names.
class AdEventBystander : public engine::Behaviour {
public:
    // Empty on purpose: placed on the host next to the probe, it shows that a component without
    // the handlers does not disturb delivery.
    static void Describe(engine::TypeBuilder<AdEventBystander>&) {}
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        // A recorded line is the level name, a space and the text, as in "info ads: hide banner".
        // The callback captures this fixture, so it must be removed before the fixture goes.
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            lines_.push_back(std::string(engine::Log::LevelName(level)) + " " + std::string(text));
        });
        Ads::Reset();
        engine::TypeRegistry::Get().Register<AdEventProbe>("AdEventProbe");
        engine::TypeRegistry::Get().Register<AdEventBystander>("AdEventBystander");
        engine_ = std::make_unique<engine::Engine>();
        // The process id keeps test processes running side by side from sharing one scene file.
        scenePath_ = fs::temp_directory_path() / ("zelvora-adstest-" + std::to_string(::getpid()) + ".json");
        std::ofstream(scenePath_) << R"({"scene": "AdsTest", "objects": []})";
        ASSERT_TRUE(engine_->scenes().LoadFileNow(scenePath_.string()));
        // Needs the engine made above. Nothing up to here may log a line, since the environment
        // test compares the record without clearing it first.
        Ads::Install(*engine_);
    }
    void TearDown() override {
        // The engine goes before the ads state is reset, and the listener stays until both are
        // done.
        engine_.reset();
        Ads::Reset();
        fs::remove(scenePath_);
        engine::Log::RemoveListener(listener_);
        engine::Log::SetStderr(true);
    }

    // Runs frames of `seconds` each (at most a third of a second counts), with the game
    // paused so only unscaled time passes.
    void RunPausedFrames(int count, double seconds) {
        // The time scale is static, so it is put back to 1 for whatever runs next. Unscaled time
        // adds up as count times seconds: 49 frames of 0.1 make 4.9 seconds.
        engine::Time::SetTimeScale(0);
        for (int i = 0; i < count; ++i) engine_->Frame(seconds);
        engine::Time::SetTimeScale(1);
    }

    std::unique_ptr<engine::Engine> engine_;
    fs::path scenePath_;
    // Filled by the log listener, oldest first.
    std::vector<std::string> lines_;
    int listener_ = 0;
};

// Has a real area, unlike the zero-sized rectangle that an icon is refused for further down.
const engine::UiRect kRect{10, 20, 100, 50};

TEST_F(AdsTest, EveryRequestWritesItsLine) {
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    // State builds up from one case to the next, as nothing is reset between them. The second hide
    // of icon 4 therefore finds no icon left and must still write its line, and a negative
    // placement is logged as given.
    const Case cases[] = {
        {[] { Ads::Initialise(true); }, "info ads: init consent 1"},
        {[] { Ads::Initialise(false); }, "info ads: init consent 0"},
        {[] { Ads::ShowBanner(3); }, "info ads: show banner 3"},
        {[] { Ads::HideBanner(); }, "info ads: hide banner"},
        {[] { Ads::ShowInterstitial(3); }, "info ads: show interstitial 3"},
        {[] { Ads::ShowNative(2, kRect); }, "info ads: show native 2"},
        {[] { Ads::HideNative(2); }, "info ads: hide native 2"},
        {[] { Ads::ShowIcon(4, kRect, "/Canvas/Icon"); }, "info ads: show icon 4"},
        {[] { Ads::HideIcon(4, "/Canvas/Icon"); }, "info ads: hide icon 4"},
        {[] { Ads::HideIcon(4); }, "info ads: hide icon 4"},
        {[] { Ads::LoadRewarded(1); }, "info ads: load rewarded 1"},
        {[] { Ads::ShowRewarded(1); }, "info ads: show rewarded 1"},
        {[] { Ads::ShowRewarded(-2); }, "info ads: show rewarded -2"},
    };
    for (const Case& c : cases) {
        lines_.clear();
        c.call();
        // Comparing the whole record proves that the request wrote exactly one line.
        EXPECT_EQ(lines_, std::vector<std::string>{c.line});
    }
}

TEST_F(AdsTest, FailingOperationsThrowTheirNameAndLeaveNoTrace) {
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"init", [] { Ads::Initialise(true); }},
        {"showBanner", [] { Ads::ShowBanner(3); }},
        {"hideBanner", [] { Ads::HideBanner(); }},
        {"showInterstitial", [] { Ads::ShowInterstitial(3); }},
        {"showNative", [] { Ads::ShowNative(2, kRect); }},
        {"hideNative", [] { Ads::HideNative(2); }},
        {"showIcon", [] { Ads::ShowIcon(4, kRect, "icon"); }},
        {"hideIcon", [] { Ads::HideIcon(4); }},
        {"loadRewarded", [] { Ads::LoadRewarded(1); }},
        {"isRewardedReady", [] { (void)Ads::IsRewardedReady(1); }},
        {"showRewarded", [] { Ads::ShowRewarded(1); }},
        {"rateUs", [] { (void)Ads::RateUsAddress(); }},
        {"moreApps", [] { (void)Ads::MoreAppsAddress(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each operation is tried twice, switched off by its own name and by the word that covers
        // them all.
        for (const char* switched : {c.name, "all"}) {
            Ads::Reset();
            // Has to follow the reset, which takes the failure list from the environment again.
            Ads::SetFailing({switched});
            lines_.clear();
            try {
                c.call();
                ADD_FAILURE() << "no failure with " << switched;
            } catch (const std::runtime_error& e) {
                // Looks for the operation's name even when "all" was switched, so the message must
                // say which operation failed.
                EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            }
            // The failure has to come before both the log line and the state change: a failed
            // banner request leaves no banner on screen.
            EXPECT_TRUE(lines_.empty());
            EXPECT_FALSE(Ads::Initialised());
            EXPECT_FALSE(Ads::OnScreen().banner || Ads::OnScreen().interstitial || Ads::OnScreen().rewarded);
            EXPECT_TRUE(Ads::OnScreen().natives.empty() && Ads::OnScreen().icons.empty());
        }
    }
    // Only the switched operation fails.
    Ads::SetFailing({"hideBanner"});
    // The loop ended with everything failing, so this also shows that a new list replaces the old
    // one instead of adding to it.
    EXPECT_NO_THROW(Ads::ShowBanner(1));
    EXPECT_THROW(Ads::HideBanner(), std::runtime_error);
    Ads::SetFailing({});
    EXPECT_NO_THROW(Ads::HideBanner());
}

TEST_F(AdsTest, TheEnvironmentSetsFailuresAndAddresses) {
    ::setenv("ZELVORA_ADS_FAIL", "showBanner, loadRewarded,,nonsense", 1);
    ::setenv("ZELVORA_RATE_URL", "https://example.org/rate", 1);
    // The variables are read during the reset, so they can be unset right after it and do not leak
    // into other tests.
    Ads::Reset();
    ::unsetenv("ZELVORA_ADS_FAIL");
    ::unsetenv("ZELVORA_RATE_URL");

    // The list is split at commas, the blank before loadRewarded is ignored and the empty entry is
    // skipped without a word; only the unknown name is reported.
    EXPECT_EQ(lines_, std::vector<std::string>{"error ads: unknown operation \"nonsense\" in the failure list"});
    EXPECT_THROW(Ads::ShowBanner(1), std::runtime_error);
    EXPECT_THROW(Ads::LoadRewarded(1), std::runtime_error);
    EXPECT_NO_THROW(Ads::ShowInterstitial(1));
    EXPECT_EQ(Ads::RateUsAddress(), "https://example.org/rate");
    // This test sets no variable for the second address, so just the scheme of the default is
    // checked.
    EXPECT_EQ(Ads::MoreAppsAddress().rfind("https://", 0), 0u);

    // With the variables gone, another reset drops both the failures and the custom address.
    Ads::Reset();
    EXPECT_NO_THROW(Ads::ShowBanner(1));
    EXPECT_NE(Ads::RateUsAddress(), "https://example.org/rate");
}

TEST_F(AdsTest, AnAddressSettingThatIsNotAWebAddressFallsBackWithAnErrorLine) {
    // Taken before the variables are set, so these are the values the loop expects to fall back
    // to.
    const std::string defaultRate = Ads::RateUsAddress(), defaultMore = Ads::MoreAppsAddress();
    for (const char* value : {"file:///etc/passwd", "javascript:alert(1)", "--help", "market://details?id=x"}) {
        SCOPED_TRACE(value);
        lines_.clear();
        ::setenv("ZELVORA_RATE_URL", value, 1);
        ::setenv("ZELVORA_MORE_APPS_URL", value, 1);
        Ads::Reset();
        ::unsetenv("ZELVORA_RATE_URL");
        ::unsetenv("ZELVORA_MORE_APPS_URL");
        EXPECT_EQ(Ads::RateUsAddress(), defaultRate);
        EXPECT_EQ(Ads::MoreAppsAddress(), defaultMore);
        // Exactly two lines, rate address first: the errors come from the reset, and asking for
        // the addresses above adds none.
        EXPECT_EQ(lines_, (std::vector<std::string>{
                              "error ZELVORA_RATE_URL is not an http or https address; using " + defaultRate,
                              "error ZELVORA_MORE_APPS_URL is not an http or https address; using " + defaultMore}));
    }
    Ads::Reset();
}

TEST_F(AdsTest, TheScreenHoldsWhatIsShownUntilItIsHidden) {
    Ads::ShowBanner(3);
    // There is one banner, so 5 takes the place of 3. Natives are told apart by placement: the
    // second request for 2 changes its rectangle and adds no entry.
    Ads::ShowBanner(5);
    Ads::ShowNative(2, kRect);
    Ads::ShowNative(2, {0, 0, 40, 40});
    Ads::ShowNative(6, kRect);
    Ads::ShowIcon(4, kRect, "a");
    Ads::ShowIcon(4, kRect, "b");
    Ads::ShowIcon(7, kRect, "c");
    Ads::ShowIcon(4, {1, 1, 8, 8}, "c");  // the same element takes the new placement

    // A reference to the live state, so the hides below show through it without asking again.
    const Ads::Screen& screen = Ads::OnScreen();
    EXPECT_EQ(screen.banner, 5);
    ASSERT_EQ(screen.natives.size(), 2u);
    EXPECT_EQ(screen.natives[0].placement, 2);
    EXPECT_EQ(screen.natives[0].rect.width, 40);
    // Four requests but three icons, because they are told apart by key: a and b both hold
    // placement 4, and c moves from 7 to 4.
    ASSERT_EQ(screen.icons.size(), 3u);
    EXPECT_EQ(screen.icons[2].key, "c");
    EXPECT_EQ(screen.icons[2].placement, 4);

    Ads::HideIcon(4, "a");
    EXPECT_EQ(screen.icons.size(), 2u);
    // Without a key the hide covers the whole placement, so b goes and so does c, which would have
    // stayed under its first placement 7.
    Ads::HideIcon(4);
    EXPECT_TRUE(screen.icons.empty());
    Ads::HideNative(2);
    ASSERT_EQ(screen.natives.size(), 1u);
    EXPECT_EQ(screen.natives[0].placement, 6);
    Ads::HideBanner();
    EXPECT_FALSE(screen.banner);

    lines_.clear();
    Ads::ShowIcon(4, {5, 5, 0, 0}, "empty");
    EXPECT_TRUE(screen.icons.empty());
    // The request line is written first and the error second, and no icon is added.
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[1].rfind("error ads: icon 4 has no screen rectangle", 0), 0u) << lines_[1];
}

TEST_F(AdsTest, AnInterstitialClosesAfterFiveUnscaledSecondsOrWhenClosed) {
    Ads::ShowInterstitial(3);
    // 49 frames make 4.9 seconds, just short of the limit; the single frame below brings it to 5.
    RunPausedFrames(49, 0.1);
    EXPECT_EQ(Ads::OnScreen().interstitial, 3);
    lines_.clear();
    RunPausedFrames(1, 0.1);
    EXPECT_FALSE(Ads::OnScreen().interstitial);
    EXPECT_EQ(lines_, std::vector<std::string>{"info ads: close interstitial 3"});

    Ads::ShowInterstitial(8);
    // Closes at once, with no frame run in between.
    Ads::CloseInterstitial();
    EXPECT_FALSE(Ads::OnScreen().interstitial);
}

TEST_F(AdsTest, AWatchedRewardedVideoReachesTheHostByNameAfterThreeSeconds) {
    engine::GameObject& host = engine::GameObject::Create("AdsHost");
    auto& probe = host.AddComponent<AdEventProbe>();
    host.AddComponent<AdEventBystander>();
    engine::GameObject& other = engine::GameObject::Create("Elsewhere");
    auto& elsewhere = other.AddComponent<AdEventProbe>();
    Ads::SetHost(host);

    EXPECT_FALSE(Ads::IsRewardedReady(1));
    Ads::LoadRewarded(1);
    EXPECT_TRUE(Ads::IsRewardedReady(1));
    // Readiness belongs to a placement: loading 1 does nothing for 0.
    EXPECT_FALSE(Ads::IsRewardedReady(0));
    Ads::ShowRewarded(1);
    EXPECT_FALSE(Ads::IsRewardedReady(1));  // used up by the show
    EXPECT_EQ(Ads::OnScreen().rewarded, 1);

    // 11 frames of 0.25 make 2.75 seconds, so the video has been announced but not finished; the
    // twelfth frame reaches 3.
    RunPausedFrames(11, 0.25);
    EXPECT_EQ(probe.shown, 1);
    EXPECT_EQ(probe.completed, 0);
    lines_.clear();
    RunPausedFrames(1, 0.25);
    EXPECT_EQ(probe.completed, 1);
    EXPECT_EQ(lines_, std::vector<std::string>{"info ads: rewarded completed 1"});
    EXPECT_FALSE(Ads::OnScreen().rewarded);
    // Five more seconds must not report the same video a second time.
    RunPausedFrames(20, 0.25);
    EXPECT_EQ(probe.completed, 1);
    // The other object carries the same handlers but is not the host, so it hears nothing.
    EXPECT_EQ(elsewhere.shown + elsewhere.completed, 0);
}

TEST_F(AdsTest, EventsForAHostThatIsGoneAreDropped) {
    engine::GameObject& host = engine::GameObject::Create("AdsHost");
    host.AddComponent<AdEventProbe>();
    Ads::SetHost(host);
    // Shown without loading it first, which the ads accept.
    Ads::ShowRewarded(0);
    engine::Destroy(host);
    lines_.clear();
    RunPausedFrames(12, 0.25);
    EXPECT_EQ(Ads::Host(), nullptr);
    // The video still runs its 12 times 0.25 seconds and logs its end; only the delivery falls
    // away, and the host reads as null.
    EXPECT_EQ(lines_, std::vector<std::string>{"info ads: rewarded completed 0"});
}

TEST_F(AdsTest, IconViewsCloseWithTheSceneOfTheirElement) {
    engine::GameObject& inScene = engine::GameObject::Create("Icon");
    engine::GameObject& kept = engine::GameObject::Create("KeptIcon");
    engine::DontDestroyOnLoad(kept);
    // The reference ties the icon to its element's lifetime; the last icon below is given none.
    Ads::ShowIcon(4, kRect, "scene", engine::Ref<engine::GameObject>(&inScene));
    Ads::ShowIcon(5, kRect, "kept", engine::Ref<engine::GameObject>(&kept));
    Ads::ShowIcon(6, kRect, "no element");
    lines_.clear();

    // Loading the same file again still replaces the scene, which destroys the first element and
    // spares the one marked to be kept.
    ASSERT_TRUE(engine_->scenes().LoadFileNow(scenePath_.string()));

    // The platform takes the scene's view away; an element kept across loads, or none, keeps its icon.
    EXPECT_EQ(lines_, std::vector<std::string>{"info ads: hide icon 4"});
    const Ads::Screen& screen = Ads::OnScreen();
    ASSERT_EQ(screen.icons.size(), 2u);
    // The icons that remain keep the order in which they were shown.
    EXPECT_EQ(screen.icons[0].key, "kept");
    EXPECT_EQ(screen.icons[1].key, "no element");
}

}  // namespace
}  // namespace sdk
