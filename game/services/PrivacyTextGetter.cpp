/*
 * Builds the paths of the privacy text and the splash picture, gets the text by coroutine on
 * Android and by a direct read elsewhere, then starts the picture's coroutine. The text ends up in
 * the static privacy_Content, which all instances share.
 */
#include "game/services/PrivacyTextGetter.h"

#include "engine/platform/Platform.h"
#include "game/services/StreamingAssetFiles.h"

namespace game {

void PrivacyTextGetter::Describe(engine::TypeBuilder<PrivacyTextGetter>& t) {
    t.field("G_loadingsplash", &PrivacyTextGetter::G_loadingsplash)
        .readonly("filePath", &PrivacyTextGetter::FilePath)
        .readonly("imagePath", &PrivacyTextGetter::ImagePath)
        .method("onloadprivacycontent", &PrivacyTextGetter::onloadprivacycontent);
}

void PrivacyTextGetter::onloadprivacycontent() {
    filePath = StreamingAssetFiles::Path("UserContent.txt");
    imagePath = StreamingAssetFiles::Path("UserSplash.jpg");
    if (engine::Platform::Kind() == engine::PlatformKind::Android) {
        StartCoroutine(StreamingAssetFiles::FetchPrivacyText(filePath, [](const std::string& text) {
            privacy_Content = text;
        }));
    } else {
        privacy_Content = StreamingAssetFiles::ReadPrivacyText(filePath);
        // Only the picture is fetched by address and needs the scheme; filePath stays a plain path
        // because it is opened as a file.
        imagePath = "file:///" + imagePath;
    }
    StartCoroutine(StreamingAssetFiles::LoadPicture(G_loadingsplash, imagePath));
}

}  // namespace game
