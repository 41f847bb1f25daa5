#include "sdk/ads/Ads.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/WebAddress.h"
#include "engine/ui/CanvasScaler.h"
#include "sdk/ads/AdsClock.h"

namespace sdk {
namespace {

constexpr std::array<std::string_view, 13> kOperations = {
    "init",   "showBanner",   "hideBanner",      "showInterstitial", "showNative", "hideNative", "showIcon",
    "hideIcon", "loadRewarded", "isRewardedReady", "showRewarded",     "rateUs",     "moreApps"};
constexpr std::string_view kAll = "all";
constexpr std::string_view kDefaultRateUsAddress = "https://play.google.com/store/apps/details?id=com.zelvora.parking";
constexpr std::string_view kDefaultMoreAppsAddress = "https://play.google.com/store/apps/developer?id=Zelvora+Games";
// Timers end when less than this is left, so float frame times that add up to a whole
// duration end it in that frame.
constexpr double kTimerSlack = 1e-6;

std::string EnvironmentOr(const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

// An address setting: an http or https address from the environment, else the fallback.
std::string WebAddressOr(const char* name, std::string_view fallback) {
    std::string value = EnvironmentOr(name, fallback);
    if (engine::WebAddress::IsWeb(value)) return value;
    engine::Log::Error(std::string(name) + " is not an http or https address; using " + std::string(fallback));
    return std::string(fallback);
}

struct AdsState {
    Ads::Screen screen;
    bool initialised = false;
    std::set<int> loadedRewarded;
    double interstitialLeft = 0;
    double rewardedLeft = 0;
    std::vector<std::string> pendingEvents;
    engine::Ref<engine::GameObject> host;
    std::set<std::string, std::less<>> failing;
    std::string rateUsAddress;
    std::string moreAppsAddress;

    AdsState()
        : failing(Ads::ParseFailing(EnvironmentOr("ZELVORA_ADS_FAIL", ""))),
          rateUsAddress(WebAddressOr("ZELVORA_RATE_URL", kDefaultRateUsAddress)),
          moreAppsAddress(WebAddressOr("ZELVORA_MORE_APPS_URL", kDefaultMoreAppsAddress)) {}
};

AdsState& State() {
    static AdsState* const state = new AdsState();  // outlives every engine object
    return *state;
}

// Throws when the operation is switched to fail.
void Check(std::string_view operation) {
    const auto& failing = State().failing;
    if (failing.contains(kAll) || failing.contains(operation)) {
        throw std::runtime_error("ads: " + std::string(operation) + " failed");
    }
}

void Say(std::string_view what, int placement) {
    engine::Log::Info("ads: " + std::string(what) + " " + std::to_string(placement));
}

// True when the rectangle can hold an ad; otherwise says so in the error log.
bool Placeable(std::string_view kind, int placement, const engine::UiRect& rect) {
    if (rect.width > 0 && rect.height > 0) return true;
    engine::Log::Error("ads: " + std::string(kind) + " " + std::to_string(placement) +
                       " has no screen rectangle to fill (not a UI element inside a canvas?)");
    return false;
}

// Queues an event for the host; it is handed out in the next animate phase.
void Notify(std::string name) {
    AdsState& state = State();
    if (state.host) state.pendingEvents.push_back(std::move(name));
}

// Calls the method named `event` on every component of the host that registers it.
void Deliver(const std::string& event) {
    engine::GameObject* host = State().host.Get();
    if (!host) return;
    std::vector<engine::Ref<engine::Component>> receivers;
    for (const auto& component : host->components()) receivers.emplace_back(component.get());
    for (const auto& receiver : receivers) {
        engine::Component* component = receiver.Get();
        if (!component) continue;
        engine::Engine::Guard(component, event, [&] {
            const engine::MethodInfo* method = component->Type().FindMethod(event);
            if (!method || method->arity != 0) return;
            engine::RuntimeLoadContext context;
            method->call(*component, engine::Json(), context);
        });
    }
}

void EndInterstitial() {
    AdsState& state = State();
    if (!state.screen.interstitial) return;
    int placement = *state.screen.interstitial;
    state.screen.interstitial.reset();
    state.interstitialLeft = 0;
    Say("close interstitial", placement);
}

void CompleteRewarded() {
    AdsState& state = State();
    int placement = *state.screen.rewarded;
    state.screen.rewarded.reset();
    state.rewardedLeft = 0;
    Say("rewarded completed", placement);
    Deliver("onRewardedVideoAdCompleted");
}

}  // namespace

void Ads::Initialise(bool consent) {
    Check("init");
    engine::Log::Info(std::string("ads: init consent ") + (consent ? "1" : "0"));
    State().initialised = true;
    Notify("onSdkInitialized");
}

void Ads::ShowBanner(int placement) {
    Check("showBanner");
    Say("show banner", placement);
    State().screen.banner = placement;
}

void Ads::HideBanner() {
    Check("hideBanner");
    engine::Log::Info("ads: hide banner");
    State().screen.banner.reset();
}

void Ads::ShowInterstitial(int placement) {
    Check("showInterstitial");
    Say("show interstitial", placement);
    AdsState& state = State();
    state.screen.interstitial = placement;
    state.interstitialLeft = kInterstitialSeconds;
    Notify("onInterstitialAdShown");
}

void Ads::CloseInterstitial() { EndInterstitial(); }

void Ads::ShowNative(int placement, const engine::UiRect& rect) {
    Check("showNative");
    Say("show native", placement);
    auto& natives = State().screen.natives;
    std::erase_if(natives, [placement](const NativeAd& ad) { return ad.placement == placement; });
    if (!Placeable("native", placement, rect)) return;
    natives.push_back({placement, rect});
    Notify("onNativeAdLoaded");
}

void Ads::HideNative(int placement) {
    Check("hideNative");
    Say("hide native", placement);
    std::erase_if(State().screen.natives, [placement](const NativeAd& ad) { return ad.placement == placement; });
}

void Ads::ShowIcon(int placement, const engine::UiRect& rect, const std::string& key,
                   engine::Ref<engine::GameObject> view) {
    Check("showIcon");
    Say("show icon", placement);
    auto& icons = State().screen.icons;
    std::erase_if(icons, [&key](const IconAd& ad) { return ad.key == key; });
    if (!Placeable("icon", placement, rect)) return;
    bool hosted = view.Id() != engine::ObjectId{};
    icons.push_back({placement, rect, key, view, hosted});
}

void Ads::HideIcon(int placement, const std::string& key) {
    Check("hideIcon");
    Say("hide icon", placement);
    std::erase_if(State().screen.icons, [&](const IconAd& ad) {
        return key.empty() ? ad.placement == placement : ad.key == key;
    });
}

void Ads::CloseViewsOf(const engine::Scene& scene) {
    std::erase_if(State().screen.icons, [&scene](const IconAd& ad) {
        if (!ad.hosted) return false;
        const engine::GameObject* view = ad.view.Get();
        if (view && view->scene() != &scene) return false;
        Say("hide icon", ad.placement);
        return true;
    });
}

void Ads::LoadRewarded(int placement) {
    Check("loadRewarded");
    Say("load rewarded", placement);
    State().loadedRewarded.insert(placement);
}

bool Ads::IsRewardedReady(int placement) {
    Check("isRewardedReady");
    return State().loadedRewarded.contains(placement);
}

void Ads::ShowRewarded(int placement) {
    Check("showRewarded");
    Say("show rewarded", placement);
    AdsState& state = State();
    state.loadedRewarded.erase(placement);
    state.screen.rewarded = placement;
    state.rewardedLeft = kRewardedSeconds;
    Notify("onRewardedVideoAdShown");
}

engine::UiRect Ads::BannerRect() {
    const engine::Vec2 screen = engine::CanvasScaler::ScreenSize();
    return {(screen.x - kBannerRect.width) * 0.5f, 0, kBannerRect.width, kBannerRect.height};
}

std::string Ads::RateUsAddress() {
    Check("rateUs");
    return State().rateUsAddress;
}

std::string Ads::MoreAppsAddress() {
    Check("moreApps");
    return State().moreAppsAddress;
}

void Ads::SetHost(engine::GameObject& host) {
    engine::Engine* running = engine::Engine::TryGet();
    if (running && !running->GetSystem<AdsClock>()) {
        throw std::logic_error("ads: no ads clock is running (the engine's systems were not started)");
    }
    State().host = engine::Ref<engine::GameObject>(&host);
}

engine::GameObject* Ads::Host() { return State().host.Get(); }


void Ads::SetFailing(std::set<std::string, std::less<>> operations) { State().failing = std::move(operations); }

std::set<std::string, std::less<>> Ads::ParseFailing(std::string_view list) {
    std::set<std::string, std::less<>> operations;
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name.empty()) continue;
        bool known = name == kAll || std::find(kOperations.begin(), kOperations.end(), name) != kOperations.end();
        if (known) operations.emplace(name);
        else engine::Log::Error("ads: unknown operation \"" + std::string(name) + "\" in the failure list");
    }
    return operations;
}

const Ads::Screen& Ads::OnScreen() { return State().screen; }

bool Ads::Initialised() { return State().initialised; }

void Ads::Advance(double unscaledSeconds) {
    AdsState& state = State();
    std::vector<std::string> events;
    events.swap(state.pendingEvents);
    for (const std::string& event : events) Deliver(event);

    if (state.screen.interstitial) {
        state.interstitialLeft -= unscaledSeconds;
        if (state.interstitialLeft <= kTimerSlack) EndInterstitial();
    }
    if (state.screen.rewarded) {
        state.rewardedLeft -= unscaledSeconds;
        if (state.rewardedLeft <= kTimerSlack) CompleteRewarded();
    }
}

void Ads::Reset() { State() = AdsState(); }

}  // namespace sdk
