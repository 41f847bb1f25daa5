#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Class-wide values of the game's service layer, among them the privacy-text passphrase, and
// link operations that no component calls (public for the scenes' controls).
class AGameUtils : public engine::Behaviour {
public:
    inline static std::string PRODUCT_NAME;
    // The application's package identifier; the desktop build has none.
    inline static std::string PACKAGE_NAME;
    inline static std::string EMAIL_VERSION = "1.0";
    // The privacy-text passphrase, from the Cipher_Passwords build setting. Never logged.
    static std::string Cipher_Passwords;
    inline static std::string EMAIL_ID;
    inline static std::string MORE_APPS_DN;
    inline static std::string INAPP_ID;
    inline static std::string FLURRY_ID;

    static void Describe(engine::TypeBuilder<AGameUtils>& t);

    // Opens the store application's page of PACKAGE_NAME.
    void rateUsLink();
    // Opens the store application's search for the publisher MORE_APPS_DN.
    void moreAppsLink();
    // Hands the product, package, version and address to the Android e-mail composer.
    void SendFeedbackMail();
    void initAnalytics() {}
    void LogAnalyticEvent(std::string /*eventMessage*/) {}
};

}  // namespace game
