#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The game's facade over the ads SDK. Callers write the placement index into SceneIndex,
// then call an operation. Ad operations do nothing once ads are removed (the test runs
// before any SDK call), and an SDK failure inside one is written to the error log and goes
// no further. The first live facade registers itself and becomes the SDK's event host; a
// later one destroys its own object.
class VarloAds : public engine::Behaviour {
public:
    // The registered facade; empty until one registers or is found.
    inline static engine::Ref<VarloAds> _instance;

    bool userConsent = false;  // authored
    int SceneIndex = 0;

    // Returns the registered facade, else searches the loaded scenes and registers what it
    // finds (possibly nothing); when the search fails (no engine runs), registers the one
    // facade attached to no object (made on first need).
    static engine::Ref<VarloAds> Instance();

    static void Describe(engine::TypeBuilder<VarloAds>& t);

    void Awake() override;
    // Runs the start-up work unless an ad operation has already run it.
    void Start() override;

    // Replaces the banner with the placement's; the three differ only in their log line.
    void ShowSmartBanner();
    void ShowBigBannerTopLeft();
    void ShowBigBannerTopRight();
    // Hides the banner.
    void HideBanner();
    // Shows the placement's interstitial.
    void ShowInterstitial();
    // Shows the placement's native ad over the canvas rectangle of a UI element.
    void ShowNativeAd(engine::Ref<engine::GameObject> nativePanel);
    // Hides the placement's native ad.
    void HideNativeAd();
    // Shows the placement's icon ad over the canvas rectangle of a UI element.
    void ShowAdIcon(engine::Ref<engine::GameObject> adIcon);
    // Removes the icon ad shown for a UI element.
    void HideAdIcon(engine::Ref<engine::GameObject> adIcon);
    // Like ShowAdIcon and HideAdIcon with the caller's placement; failures are dropped unlogged.
    void MoreAppsShowAdIcon(engine::Ref<engine::GameObject> adIcon, int SceneIndex);
    void MoreAppsHideAdIcon(engine::Ref<engine::GameObject> adIcon, int SceneIndex);
    // Plays the placement's rewarded video.
    void ShowRewardedVideo();
    // Preloads a rewarded video for the placement.
    void LoadRewardedVideo();
    // Asks the SDK whether the placement has a rewarded video ready; neither gated nor protected.
    bool IsRewardedVideoAvailable();
    // Opens the SDK's rate-us address; not gated.
    void RateUs();
    // Opens the SDK's more-apps address; not gated.
    void MoreApps();

    // Handles the SDK's report that a rewarded video was watched to the end.
    void onRewardedVideoAdCompleted();
    // SDK events the game ignores.
    void onSdkInitialized() {}
    void onInterstitialAdShown() {}
    void onInterstitialAdClicked() {}
    void onVideoAdShown() {}
    void onVideoAdClicked() {}
    void onRewardedVideoAdShown() {}
    void onRewardedVideoAdClick() {}
    void onPopupAdShown() {}
    void onNativeAdLoaded() {}
    void onNativeAdFailedToLoad() {}

    // Returns the key under which the SDK files the icon ad of a UI element: the same for the
    // element's whole life, wherever it sits in the hierarchy.
    static std::string IconKey(const engine::GameObject& adIcon);

private:
    // Set in Awake by a later instance that removes its object: it starts nothing.
    bool duplicate_ = false;
    // Set once the start-up work has run (or was skipped because ads are removed).
    bool started_ = false;

    // Start-up work, once per facade on a scene object: initialises the SDK, preloads a
    // rewarded video for SceneIndex and hides the banner. Triggers of the same scene call
    // the facade from OnEnable, before any Start; their first ad operation runs this work
    // first, so the SDK is ready before it is asked for an ad and the start-up hide never
    // removes a banner a screen has just requested.
    void StartUp();
    // True when ads are removed; otherwise makes sure the start-up work has run.
    bool GateClosed();

    // True when `candidate` is a live facade on a scene object that is not going away.
    static bool IsServing(const engine::Ref<VarloAds>& candidate);
    // Asks the registered PlayerPrefManager; throws MissingReference when there is none.
    static bool AdsRemoved();
    void ShowBannerOfPlacement(bool announceTopRight);
};

}  // namespace game
