#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// The first scene's consent and splash flow. Before the player has accepted: the first
// consent screen (box not ticked) once its picture is in place, the tick controls switching
// to the second screen and back, and the confirm control. Once accepted: the splash with a
// top-left big banner for 6 s of scaled time, then the main menu (build position 1).
class AdsConsentFirstController : public engine::Behaviour {
public:
    static constexpr float kSplashSeconds = 6.0f;
    static constexpr int kMainMenuBuildIndex = 1;

    engine::Ref<engine::GameObject> consentad_untickpanel;  // authored, with an image
    engine::Ref<engine::GameObject> consenttad_tickpanel;   // authored, with an image
    engine::Ref<engine::GameObject> UserSplash;             // authored, with an image

    static void Describe(engine::TypeBuilder<AdsConsentFirstController>& t);

    void Start() override;

    // Shows the second consent screen (box ticked).
    void On_tickbutton();
    // Goes back to the first consent screen.
    void On_Untickbutton();
    // Accepts: the splash shows, "ConsentAd" = 1, and the main menu follows 6 s later.
    void On_consentokbutton();
    // Withdraws the answer ("ConsentAd" = 0): the consent screens come back at the next start.
    void On_withdraw();
    // Stores the acceptance ("ConsentAd" = 1) without leaving the screen.
    void On_consentokMainbutton();

    // The addresses last requested (for the dump).
    const std::string& ImagePath1() const { return imagePath1; }
    const std::string& ImagePath2() const { return imagePath2; }

private:
    engine::Routine WaitForMenu();
    void LoadPicture(const engine::Ref<engine::GameObject>& target, const char* fileName, std::string& path,
                     bool firstConsent);

    std::string imagePath1;
    std::string imagePath2;
};

}  // namespace game
