#pragma once

#include <string>

#include "engine/core/Array.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

// Fills the privacy panel's labels with the deciphered privacy text. The text is read and
// deciphered at most once per run; later scenes reuse it (an empty one when it failed).
class Privacy_PolicyUIText : public engine::Behaviour {
public:
    // The deciphered privacy text; empty until it has been read (or when it failed).
    inline static std::string result;
    // Set once the text has been requested in this run.
    inline static bool check = false;

    engine::Array<engine::Ref<engine::Text>> privacyUI;  // authored labels

    static void Describe(engine::TypeBuilder<Privacy_PolicyUIText>& t);

    void Start() override;
    // Writes "PrivacyEnd" to the info log.
    void PrivacyEnd();
    void OnPrivacyClick() {}

    const std::string& FilePath() const { return filePath; }

private:
    void LoadText();
    void FillLabels();

    std::string filePath;
};

}  // namespace game
