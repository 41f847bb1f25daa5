/*
 * Puts the deciphered privacy text on the labels, with Start choosing between loading it, reusing
 * it and doing nothing. The static check and result outlive the single instance, so one instance
 * loads the text and those in later scenes only fill their labels.
 */
#include "game/services/Privacy_PolicyUIText.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/services/StreamingAssetFiles.h"

namespace game {

void Privacy_PolicyUIText::Describe(engine::TypeBuilder<Privacy_PolicyUIText>& t) {
    t.field("privacyUI", &Privacy_PolicyUIText::privacyUI)
        .readonly("filePath", &Privacy_PolicyUIText::FilePath)
        .method("PrivacyEnd", &Privacy_PolicyUIText::PrivacyEnd)
        .method("OnPrivacyClick", &Privacy_PolicyUIText::OnPrivacyClick);
}

void Privacy_PolicyUIText::Start() {
    engine::Scene* scene = engine::Engine::Get().scenes().ActiveScene();
    const bool firstScene = scene && scene->buildIndex() == 0;
    if (firstScene) {
        // In the scene with build index 0 a stored consent value other than 0 skips the load and
        // leaves check false, so the first later scene with this component does the loading.
        if (check || engine::Prefs::GetInt(keys::kConsentAd, 0) != 0) return;
    } else if (check) {
        FillLabels();
        return;
    }
    // Set before the load begins, so a load that is pending or has failed is not started a second
    // time.
    check = true;
    LoadText();
}

void Privacy_PolicyUIText::LoadText() {
    filePath = StreamingAssetFiles::Path("UserContent.txt");
    if (engine::Platform::Kind() == engine::PlatformKind::Android) {
        StartCoroutine(StreamingAssetFiles::FetchPrivacyText(filePath, [this](const std::string& text) {
            result = text;
            FillLabels();
        }));
        return;
    }
    result = StreamingAssetFiles::ReadPrivacyText(filePath);
    FillLabels();
}

void Privacy_PolicyUIText::FillLabels() {
    for (const engine::Ref<engine::Text>& label : privacyUI) label->text = result;
}

void Privacy_PolicyUIText::PrivacyEnd() { engine::Log::Info("PrivacyEnd"); }

}  // namespace game
