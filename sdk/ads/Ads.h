#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace sdk {

// The ad-mediation stand-in. Each request is written as an info line ("ads: show banner 3"),
// and what would be on screen is kept for the renderer. Ad events go by name to the host
// object: every component there that registers a method of the event's name gets it called,
// in the animate phase of a frame. Time runs on the unscaled clock of AdsClock, an engine
// system started with the engine's systems (engine::StartSystems).
class Ads {
public:
    // A native ad placed over a UI element's canvas rectangle.
    struct NativeAd {
        int placement = 0;
        engine::UiRect rect;
    };
    // An icon ad placed over the UI element named by `key`. Its view belongs to the scene of
    // `view`, the element it was placed over, and closes when that scene unloads.
    struct IconAd {
        int placement = 0;
        engine::UiRect rect;
        std::string key;
        engine::Ref<engine::GameObject> view;
        bool hosted = false;  // placed over a scene element, so `view` tells its scene
    };
    // What the SDK currently shows.
    struct Screen {
        std::optional<int> banner;
        std::optional<int> interstitial;
        std::optional<int> rewarded;  // the rewarded video playing
        std::vector<NativeAd> natives;
        std::vector<IconAd> icons;
    };

    // Where the banner strip sits in canvas space on the 1280x720 reference screen (origin
    // bottom-left): the middle of the bottom edge. Screens keep their controls out of it.
    static constexpr engine::UiRect kBannerRect{320, 0, 640, 80};
    // The banner strip on the current screen: kBannerRect's size, in the middle of the bottom edge.
    static engine::UiRect BannerRect();

    // How long an interstitial stays up unless closed, in unscaled seconds.
    static constexpr double kInterstitialSeconds = 5.0;
    // How long a rewarded video plays before it counts as watched, in unscaled seconds.
    static constexpr double kRewardedSeconds = 3.0;

    // Initialises the SDK with the user's consent flag.
    static void Initialise(bool consent);
    // Shows the banner strip of a placement, replacing the one shown.
    static void ShowBanner(int placement);
    // Hides the banner strip.
    static void HideBanner();
    // Shows the interstitial of a placement; it closes after kInterstitialSeconds.
    static void ShowInterstitial(int placement);
    // Closes the interstitial shown, if any.
    static void CloseInterstitial();
    // Shows the native ad of a placement over a canvas rectangle, replacing that placement's;
    // a rectangle without area gives an error line and no ad.
    static void ShowNative(int placement, const engine::UiRect& rect);
    // Hides the native ad of a placement.
    static void HideNative(int placement);
    // Shows an icon ad of a placement over the UI element `key`, replacing that element's;
    // a rectangle without area gives an error line and no ad. Given the element itself as
    // `view`, the icon closes with the element's scene (CloseViewsOf).
    static void ShowIcon(int placement, const engine::UiRect& rect, const std::string& key,
                         engine::Ref<engine::GameObject> view = {});
    // Hides the icon ad of `key`, or every icon ad of the placement when `key` is empty.
    static void HideIcon(int placement, const std::string& key = {});
    // Closes the icon ads whose views belong to `scene` (or whose element is already gone), each
    // with its "hide icon" line, as the platform removes a screen's views with the screen.
    // Called by AdsClock when a scene unloads.
    static void CloseViewsOf(const engine::Scene& scene);
    // Requests a rewarded video for a placement; it is ready at once.
    static void LoadRewarded(int placement);
    // True once a rewarded video of the placement is loaded and not yet shown.
    static bool IsRewardedReady(int placement);
    // Plays the rewarded video of a placement, using up the loaded one; the stand-in always
    // has one to play. After kRewardedSeconds it sends "onRewardedVideoAdCompleted".
    static void ShowRewarded(int placement);
    // Returns the game's store page (ZELVORA_RATE_URL overrides it with an http or https address).
    static std::string RateUsAddress();
    // Returns the developer's store page (ZELVORA_MORE_APPS_URL overrides it likewise).
    static std::string MoreAppsAddress();

    // Makes `host` the object that receives the ad events; throws std::logic_error when the
    // running engine has no AdsClock to deliver them.
    static void SetHost(engine::GameObject& host);
    // Returns the host, or nullptr when none is set or it is gone.
    static engine::GameObject* Host();

    // Makes the named operations throw std::runtime_error ("all" for every one); names as
    // in ZELVORA_ADS_FAIL: init, showBanner, hideBanner, showInterstitial, showNative,
    // hideNative, showIcon, hideIcon, loadRewarded, isRewardedReady, showRewarded, rateUs,
    // moreApps. An empty set makes everything succeed.
    static void SetFailing(std::set<std::string, std::less<>> operations);
    // Parses a comma list such as "hideBanner,showIcon"; unknown names give an error line.
    static std::set<std::string, std::less<>> ParseFailing(std::string_view list);

    // Returns what is on screen now.
    static const Screen& OnScreen();
    // True once Initialise has succeeded.
    static bool Initialised();
    // Advances the SDK's timers and hands out pending events (called by AdsClock).
    static void Advance(double unscaledSeconds);
    // Forgets every ad, timer, event and host, and rereads the environment (tests).
    static void Reset();
};

}  // namespace sdk
