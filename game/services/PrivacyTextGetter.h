#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

// Loads the privacy text and the splash picture on request (public for the scene's controls).
class PrivacyTextGetter : public engine::Behaviour {
public:
    // The deciphered privacy text of the last request.
    inline static std::string privacy_Content;

    engine::Ref<engine::GameObject> G_loadingsplash;  // authored, with an image

    static void Describe(engine::TypeBuilder<PrivacyTextGetter>& t);

    // Reads and deciphers the privacy text, then puts the splash picture on G_loadingsplash.
    void onloadprivacycontent();

    const std::string& FilePath() const { return filePath; }
    const std::string& ImagePath() const { return imagePath; }

private:
    std::string filePath;
    std::string imagePath;
};

}  // namespace game
