/*
 * Builds store addresses from the class-wide strings and passes them to the platform's opener, and
 * writes the feedback-mail lines to the info log. The strings are read at the moment of each call,
 * so they must be filled in before a control is used.
 */
#include "game/services/AGameUtils.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "zelvora/CipherSettings.h"

namespace game {

// Defined here, unlike its inline neighbours, which keeps the settings header out of AGameUtils.h.
std::string AGameUtils::Cipher_Passwords = kCipherPassphraseSetting;

void AGameUtils::Describe(engine::TypeBuilder<AGameUtils>& t) {
    t.method("rateUsLink", &AGameUtils::rateUsLink)
        .method("moreAppsLink", &AGameUtils::moreAppsLink)
        .method("SendFeedbackMail", &AGameUtils::SendFeedbackMail)
        .method("initAnalytics", &AGameUtils::initAnalytics)
        .method("LogAnalyticEvent", &AGameUtils::LogAnalyticEvent);
}

void AGameUtils::rateUsLink() { engine::Platform::OpenURL("market://details?id=" + PACKAGE_NAME); }

void AGameUtils::moreAppsLink() { engine::Platform::OpenURL("market://search?q=pub:" + MORE_APPS_DN); }

void AGameUtils::SendFeedbackMail() {
    if (engine::Platform::Kind() != engine::PlatformKind::Android) {
        engine::Log::Info("feedback mail: the e-mail composer is not available on this platform");
        return;
    }
    engine::Log::Info("feedback mail: " + PRODUCT_NAME + ", " + PACKAGE_NAME + ", " + EMAIL_VERSION + ", " + EMAIL_ID);
}

}  // namespace game
