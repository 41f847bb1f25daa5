/*
 * Enters the services module's component types in the type registry, each under a string name. A
 * component added to the module needs both its header and a Register line here, because the
 * template call names the class itself.
 */
#include "game/services/ServicesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/AGameUtils.h"
#include "game/services/AdsConsentFirstController.h"
#include "game/services/BackToMainMenuAd.h"
#include "game/services/GameId.h"
#include "game/services/LoadingAd.h"
#include "game/services/MessagingInitial.h"
#include "game/services/MiniGamesAds.h"
#include "game/services/MoreAppsAdIcon.h"
#include "game/services/PanelAds.h"
#include "game/services/PlayerPrefManager.h"
#include "game/services/PrivacyPolicyAd.h"
#include "game/services/PrivacyTextGetter.h"
#include "game/services/Privacy_PolicyUIText.h"
#include "game/services/RewardedVideo.h"
#include "game/services/SelectionSceneAds.h"
#include "game/services/ShowInterstitialAd.h"
#include "game/services/ShowSmartBanner.h"
#include "game/services/ShowbannerAd.h"
#include "game/services/VarloAds.h"
#include "game/services/VarloIconAd.h"
#include "game/services/VarloNativeAd.h"

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& registry) {
    // Each string repeats its class name letter by letter, down to the small b in ShowbannerAd.
    // The two are not tied together: renaming a class leaves its registered name as it was until
    // the string is changed too.
    registry.Register<VarloAds>("VarloAds");
    registry.Register<PlayerPrefManager>("PlayerPrefManager");
    // Scene ad triggers.
    registry.Register<ShowbannerAd>("ShowbannerAd");
    registry.Register<ShowInterstitialAd>("ShowInterstitialAd");
    // Not the same as ShowbannerAd: that one hides the current banner before asking for the smart
    // one, this one only asks.
    registry.Register<ShowSmartBanner>("ShowSmartBanner");
    registry.Register<BackToMainMenuAd>("BackToMainMenuAd");
    registry.Register<SelectionSceneAds>("SelectionSceneAds");
    registry.Register<LoadingAd>("LoadingAd");
    registry.Register<PanelAds>("PanelAds");
    registry.Register<PrivacyPolicyAd>("PrivacyPolicyAd");
    registry.Register<VarloNativeAd>("VarloNativeAd");
    registry.Register<VarloIconAd>("VarloIconAd");
    registry.Register<MoreAppsAdIcon>("MoreAppsAdIcon");
    registry.Register<MiniGamesAds>("MiniGamesAds");
    registry.Register<RewardedVideo>("RewardedVideo");
    // Push messages, consent and privacy.
    registry.Register<MessagingInitial>("MessagingInitial");
    registry.Register<GameId>("GameId");
    registry.Register<AdsConsentFirstController>("AdsConsentFirstController");
    // This type and PrivacyTextGetter each keep the privacy text in a static string of their own;
    // loading it through one does not fill the other.
    registry.Register<Privacy_PolicyUIText>("Privacy_PolicyUIText");
    registry.Register<PrivacyTextGetter>("PrivacyTextGetter");
    registry.Register<AGameUtils>("AGameUtils");
}

}  // namespace game
