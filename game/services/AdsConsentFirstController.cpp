/*
 * Chooses between two paths at scene start from the stored consent value. With consent stored, the
 * splash and WaitForMenu start at once; without it, the splash is hidden, the two panels get their
 * pictures, and On_consentokbutton later joins the same WaitForMenu path. The button methods share
 * the three authored objects and the kConsentAd preference.
 */
#include "game/services/AdsConsentFirstController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/services/StreamingAssetFiles.h"
#include "game/services/VarloAds.h"

namespace game {

void AdsConsentFirstController::Describe(engine::TypeBuilder<AdsConsentFirstController>& t) {
    t.field("consentad_untickpanel", &AdsConsentFirstController::consentad_untickpanel)
        .field("consenttad_tickpanel", &AdsConsentFirstController::consenttad_tickpanel)
        .field("UserSplash", &AdsConsentFirstController::UserSplash)
        .readonly("imagePath1", &AdsConsentFirstController::ImagePath1)
        .readonly("imagePath2", &AdsConsentFirstController::ImagePath2)
        .method("On_tickbutton", &AdsConsentFirstController::On_tickbutton)
        .method("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton)
        .method("On_consentokbutton", &AdsConsentFirstController::On_consentokbutton)
        .method("On_withdraw", &AdsConsentFirstController::On_withdraw)
        .method("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton);
}

// Does nothing when no address can be had for the picture: `path` keeps its old value and no load
// starts. Otherwise the load runs as a routine, and only the first-consent picture gets a callback
// that shows its target.
void AdsConsentFirstController::LoadPicture(const engine::Ref<engine::GameObject>& target, const char* fileName,
                                            std::string& path, bool firstConsent) {
    std::optional<std::string> address = StreamingAssetFiles::TryPictureAddress(fileName);
    if (!address) return;
    path = *address;
    std::function<void()> placed;
    if (firstConsent) {
        placed = [target] {
            // The load may end much later, so consent is read again here: an answer stored in the
            // meantime stops the panel from appearing.
            if (engine::Prefs::GetInt(keys::kConsentAd, 0) == 0) target->SetActive(true);
        };
    }
    StartCoroutine(StreamingAssetFiles::LoadPicture(target, path, std::move(placed)));
}

void AdsConsentFirstController::Start() {
    // A value that was never stored reads as 0, not accepted; any other number counts as accepted.
    if (engine::Prefs::GetInt(keys::kConsentAd, 0) != 0) {
        consentad_untickpanel->SetActive(false);
        LoadPicture(UserSplash, "UserSplash.jpg", imagePath2, false);
        StartCoroutine(WaitForMenu());
        return;
    }
    LoadPicture(UserSplash, "UserSplash.jpg", imagePath2, false);
    UserSplash->SetActive(false);
    LoadPicture(consentad_untickpanel, "ConsentS1.jpg", imagePath1, true);
    // Shares imagePath2 with the splash, so after a first start it holds this picture's address if
    // one was found.
    LoadPicture(consenttad_tickpanel, "ConsentS2.jpg", imagePath2, false);
}

void AdsConsentFirstController::On_tickbutton() {
    consenttad_tickpanel->SetActive(true);
    consentad_untickpanel->SetActive(false);
}

void AdsConsentFirstController::On_Untickbutton() {
    consenttad_tickpanel->SetActive(false);
    consentad_untickpanel->SetActive(true);
}

void AdsConsentFirstController::On_consentokbutton() {
    // Start has already requested the splash picture while the object was hidden, so it only needs
    // showing.
    UserSplash->SetActive(true);
    consentad_untickpanel->SetActive(false);
    consenttad_tickpanel->SetActive(false);
    engine::Prefs::SetInt(keys::kConsentAd, 1);
    StartCoroutine(WaitForMenu());
}

void AdsConsentFirstController::On_withdraw() { engine::Prefs::SetInt(keys::kConsentAd, 0); }

void AdsConsentFirstController::On_consentokMainbutton() { engine::Prefs::SetInt(keys::kConsentAd, 1); }

engine::Routine AdsConsentFirstController::WaitForMenu() {
    try {
        // A failed banner request is logged and swallowed, so the wait and the menu load below
        // still happen.
        VarloAds::Instance()->ShowBigBannerTopLeft();
    } catch (...) {
        engine::Log::Info("Pre Splash Screen Fail ShowBigBannerTopLeft");
    }
    co_await engine::WaitForSeconds{kSplashSeconds};
    engine::LoadScene(kMainMenuBuildIndex);
}

}  // namespace game
