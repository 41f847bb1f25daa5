/*
 * Puts a guarded layer between the game and the ads SDK. An ad operation first passes GateClosed,
 * which stops it when ads are removed and otherwise makes sure the one-time start-up has run; the
 * SDK call then runs inside Protected or Quiet, so its exception does not reach the caller.
 * Instance and Awake share _instance and agree on one serving facade. SceneIndex is read when the
 * operation runs, so a caller must set it just before the call.
 */
#include "game/services/VarloAds.h"

#include <exception>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/rewards/GetFreeTurn.h"
#include "game/services/PlayerPrefManager.h"
#include "game/services/RewardedVideo.h"
#include "sdk/ads/Ads.h"

namespace game {
namespace {

// Holds the facade made when the search fails. Never freed, so it cannot outlive the
// engine's object table at exit.
std::unique_ptr<VarloAds>& DetachedInstance() {
    // The holder is allocated on first use and kept, so references to the pointer stay valid until
    // the process ends.
    static auto* holder = new std::unique_ptr<VarloAds>();
    return *holder;
}

// Runs SDK calls; the first failure skips the rest and is written to the error log.
template <class F>
void Protected(F&& body) {
    // Statements in the body share one try block, so a throw from the first leaves the later ones
    // unrun. The second handler catches what does not derive from std::exception and so has no
    // message to log.
    try {
        body();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    } catch (...) {
        engine::Log::Error("unknown failure");
    }
}

// Runs SDK calls and drops any failure without a word.
template <class F>
void Quiet(F&& body) {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace

// Decides whether _instance can be kept. The null test comes first because the later tests call
// through the pointer. A detached facade has no owner and so never counts as serving, which lets
// Instance search again on its next call.
bool VarloAds::IsServing(const engine::Ref<VarloAds>& candidate) {
    VarloAds* facade = candidate.Get();
    return facade != nullptr && facade->OwnerOrNull() != nullptr && !facade->IsBeingDestroyed() &&
           !facade->duplicate_;
}

engine::Ref<VarloAds> VarloAds::Instance() {
    // The search is skipped while the registered facade still serves; an empty, dying, duplicate
    // or detached one falls through to it.
    if (IsServing(_instance)) return _instance;
    try {
        engine::Engine::Get();  // searching without a running engine is an error
        // The result is stored even when nothing is found, so _instance may be empty afterwards
        // and callers have to test it.
        _instance = engine::FindObjectOfType<VarloAds>();
    } catch (...) {
        // One detached instance serves every such call, so what a caller wrote into it stays.
        if (!DetachedInstance()) DetachedInstance() = std::make_unique<VarloAds>();
        _instance = DetachedInstance().get();
    }
    return _instance;
}

// Callers evaluate this outside Protected, so a missing PlayerPrefManager surfaces as an exception
// in the ad operation's caller instead of a log line.
bool VarloAds::AdsRemoved() { return PlayerPrefManager::Instance()->IsAdsRemoved(); }

std::string VarloAds::IconKey(const engine::GameObject& adIcon) {
    // The object's identity alone: its path changes when it is moved, and a destroyed icon is
    // taken out of its parent before its disable work asks for the hide.
    engine::ObjectId id = adIcon.Id();
    // The dot keeps the two numbers apart: index 1 with generation 23 gives "#1.23", index 12 with
    // generation 3 gives "#12.3".
    return "#" + std::to_string(id.index) + "." + std::to_string(id.generation);
}

void VarloAds::Describe(engine::TypeBuilder<VarloAds>& t) {
    t.field("userConsent", &VarloAds::userConsent)
        .field("SceneIndex", &VarloAds::SceneIndex)
        .method("ShowSmartBanner", &VarloAds::ShowSmartBanner)
        .method("ShowBigBannerTopLeft", &VarloAds::ShowBigBannerTopLeft)
        .method("ShowBigBannerTopRight", &VarloAds::ShowBigBannerTopRight)
        .method("HideBanner", &VarloAds::HideBanner)
        .method("ShowInterstitial", &VarloAds::ShowInterstitial)
        .method("ShowNativeAd", &VarloAds::ShowNativeAd)
        .method("HideNativeAd", &VarloAds::HideNativeAd)
        .method("ShowAdIcon", &VarloAds::ShowAdIcon)
        .method("HideAdIcon", &VarloAds::HideAdIcon)
        .method("ShowRewardedVideo", &VarloAds::ShowRewardedVideo)
        .method("LoadRewardedVideo", &VarloAds::LoadRewardedVideo)
        .method("IsRewardedVideoAvailable", &VarloAds::IsRewardedVideoAvailable)
        .method("RateUs", &VarloAds::RateUs)
        .method("MoreApps", &VarloAds::MoreApps)
        .method("onRewardedVideoAdCompleted", &VarloAds::onRewardedVideoAdCompleted)
        .method("onSdkInitialized", &VarloAds::onSdkInitialized)
        .method("onInterstitialAdShown", &VarloAds::onInterstitialAdShown)
        .method("onInterstitialAdClicked", &VarloAds::onInterstitialAdClicked)
        .method("onVideoAdShown", &VarloAds::onVideoAdShown)
        .method("onVideoAdClicked", &VarloAds::onVideoAdClicked)
        .method("onRewardedVideoAdShown", &VarloAds::onRewardedVideoAdShown)
        .method("onRewardedVideoAdClick", &VarloAds::onRewardedVideoAdClick)
        .method("onPopupAdShown", &VarloAds::onPopupAdShown)
        .method("onNativeAdLoaded", &VarloAds::onNativeAdLoaded)
        .method("onNativeAdFailedToLoad", &VarloAds::onNativeAdFailedToLoad);
}

void VarloAds::Awake() {
    // Instance may have found and registered this very object before its Awake ran, so being
    // registered already does not make it a duplicate.
    if (IsServing(_instance) && _instance.Get() != this) {
        // Set before the destroy request, so that StartUp does nothing should Start or an ad
        // operation still reach this object.
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    sdk::Ads::SetHost(gameObject());
}

void VarloAds::Start() { StartUp(); }

void VarloAds::StartUp() {
    // A detached facade has no owner and leaves here, so its operations go to the SDK without any
    // start-up work.
    if (started_ || duplicate_ || OwnerOrNull() == nullptr) return;
    // Must be set before the work below: HideBanner passes GateClosed, which calls StartUp again,
    // and without the flag the two would call each other endlessly.
    started_ = true;
    if (AdsRemoved()) return;
    Protected([&] {
        // Initialising comes before the other SDK calls. If it throws, the preload and the hide
        // are skipped and not tried again, since started_ is already set.
        sdk::Ads::Initialise(userConsent);
        sdk::Ads::LoadRewarded(SceneIndex);
        HideBanner();
    });
}

// Not a pure test: when ads are allowed it may initialise the SDK as a side effect. The removal
// check comes first so that a player without ads never triggers that work from an ad operation.
bool VarloAds::GateClosed() {
    if (AdsRemoved()) return true;
    StartUp();
    return false;
}

void VarloAds::ShowBannerOfPlacement(bool announceTopRight) {
    if (GateClosed()) return;
    Protected([&] {
        // The old banner goes first; if hiding it throws, the new one is not requested either.
        sdk::Ads::HideBanner();
        if (announceTopRight) engine::Log::Info("ShowBigBannerTopRight");
        sdk::Ads::ShowBanner(SceneIndex);
    });
}

void VarloAds::ShowSmartBanner() { ShowBannerOfPlacement(false); }

void VarloAds::ShowBigBannerTopLeft() { ShowBannerOfPlacement(false); }

void VarloAds::ShowBigBannerTopRight() { ShowBannerOfPlacement(true); }

void VarloAds::HideBanner() {
    if (GateClosed()) return;
    Protected([] { sdk::Ads::HideBanner(); });
}

void VarloAds::ShowInterstitial() {
    if (GateClosed()) return;
    Protected([&] { sdk::Ads::ShowInterstitial(SceneIndex); });
}

void VarloAds::ShowNativeAd(engine::Ref<engine::GameObject> nativePanel) {
    if (GateClosed()) return;
    // The rectangle is worked out inside the guarded body, so an exception thrown while doing so
    // is logged as well.
    Protected([&] { sdk::Ads::ShowNative(SceneIndex, engine::RectTransform::CanvasRect(*nativePanel)); });
}

void VarloAds::HideNativeAd() {
    if (GateClosed()) return;
    Protected([&] { sdk::Ads::HideNative(SceneIndex); });
}

void VarloAds::ShowAdIcon(engine::Ref<engine::GameObject> adIcon) {
    if (GateClosed()) return;
    Protected([&] {
        // The key passed here has to equal the one HideAdIcon builds later, which is why both take
        // it from IconKey.
        sdk::Ads::ShowIcon(SceneIndex, engine::RectTransform::CanvasRect(*adIcon), IconKey(*adIcon), adIcon);
    });
}

void VarloAds::HideAdIcon(engine::Ref<engine::GameObject> adIcon) {
    if (GateClosed()) return;
    Protected([&] { sdk::Ads::HideIcon(SceneIndex, IconKey(*adIcon)); });
}

void VarloAds::MoreAppsShowAdIcon(engine::Ref<engine::GameObject> adIcon, int placement) {
    if (GateClosed()) return;
    // The placement comes from the argument, so SceneIndex keeps the value other callers wrote.
    Quiet([&] { sdk::Ads::ShowIcon(placement, engine::RectTransform::CanvasRect(*adIcon), IconKey(*adIcon), adIcon); });
}

void VarloAds::MoreAppsHideAdIcon(engine::Ref<engine::GameObject> adIcon, int placement) {
    if (GateClosed()) return;
    Quiet([&] { sdk::Ads::HideIcon(placement, IconKey(*adIcon)); });
}

void VarloAds::ShowRewardedVideo() {
    if (GateClosed()) return;
    Protected([&] { sdk::Ads::ShowRewarded(SceneIndex); });
}

void VarloAds::LoadRewardedVideo() {
    if (GateClosed()) return;
    Protected([&] { sdk::Ads::LoadRewarded(SceneIndex); });
}

bool VarloAds::IsRewardedVideoAvailable() { return sdk::Ads::IsRewardedReady(SceneIndex); }

void VarloAds::RateUs() {
    Protected([] { engine::Platform::OpenURL(sdk::Ads::RateUsAddress()); });
}

void VarloAds::MoreApps() {
    Protected([] { engine::Platform::OpenURL(sdk::Ads::MoreAppsAddress()); });
}

void VarloAds::onRewardedVideoAdCompleted() {
    // Once ads are removed, a late report from the SDK enables no button.
    if (AdsRemoved()) return;
    // Each open reward panel gets its button; with both open, the exchange comes first.
    RewardedVideo* panel = engine::FindObjectOfType<RewardedVideo>();
    // The static flag tells whether the exchange panel is the one waiting; a flag without a
    // RewardedVideo in the scene, or the reverse, enables nothing.
    if (panel != nullptr && ExchangeCoins::IsExchangeCoins) {
        panel->ExchnageCoinsButton->interactable = true;
        engine::Log::Info("Native Callabcks onRewardedVideoAdCompleted ExchnageCoinsButton Active");
    }
    // This is a separate test and not an else, so a single report can enable both buttons.
    panel = engine::FindObjectOfType<RewardedVideo>();
    if (panel != nullptr && GetFreeTurn::IsGetFreeTurn) {
        panel->FreeTurnButton->interactable = true;
        engine::Log::Info("Native Callabcks onRewardedVideoAdCompleted FreeTurnButton Active");
    }
}

}  // namespace game
