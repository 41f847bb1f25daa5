#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Platform.h"

namespace game {

// The share button: hands a text message with the game's title and store link to Android's
// send mechanism, and logs a time-stamped picture file name (no picture is taken).
class NativeShareScrript : public engine::Behaviour {
public:
    bool isProcessing = false;
    std::string shareText = "Zelvora ";
    std::string gameLink;

    NativeShareScrript();
    static void Describe(engine::TypeBuilder<NativeShareScrript>& t);

    // Starts a share unless one is under way.
    void shareImage();
    // A share cut off by hiding the button does not block the next one.
    void OnDisable() override;

    // Returns the message sent: the title, then the store line.
    std::string Message() const { return shareText + gameLink; }
    // Returns the picture file name for a local date-time: "yyyy-MM-dd-HHmmss.png".
    static std::string ScreenshotName(const engine::LocalDateTime& at);

private:
    const std::string& ShareText() const { return shareText; }
    const std::string& GameLink() const { return gameLink; }
    engine::Routine ShareScreenshot();
};

}  // namespace game
