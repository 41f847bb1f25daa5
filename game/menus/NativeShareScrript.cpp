/*
 * Sends a plain text message through an Android send intent started from the current activity.
 * shareImage starts the ShareScreenshot coroutine, which raises isProcessing, waits for the end of
 * the frame and lowers the flag once the intent is handed over or has thrown. OnDisable lowers it
 * too, since a coroutine cut off at its wait never reaches its own reset.
 */
#include "game/menus/NativeShareScrript.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "game/menus/StoreLinks.h"

namespace game {
namespace {

constexpr const char* kIntentClass = "android.content.Intent";

}  // namespace

// The store link is read once, at construction; a later change of the setting does not reach this
// object.
NativeShareScrript::NativeShareScrript()
    : gameLink("Download the game on play store at \n " + StoreLinks::GamePage()) {}

void NativeShareScrript::Describe(engine::TypeBuilder<NativeShareScrript>& t) {
    t.field("isProcessing", &NativeShareScrript::isProcessing)
        .readonly("shareText", &NativeShareScrript::ShareText)
        .readonly("gameLink", &NativeShareScrript::GameLink)
        .method("shareImage", &NativeShareScrript::shareImage)
        .method("ShareScreenshot", &NativeShareScrript::ShareScreenshot);
}

// Zero padding keeps names in time order under a plain text sort: month 3, day 5, 7:08:09 ends in
// "-03-05-070809.png".
std::string NativeShareScrript::ScreenshotName(const engine::LocalDateTime& at) {
    char name[64];
    std::snprintf(name, sizeof name, "%04d-%02d-%02d-%02d%02d%02d.png", at.year, at.month, at.day, at.hour, at.minute,
                  at.second);
    return name;
}

void NativeShareScrript::shareImage() {
    if (!isProcessing) StartCoroutine(ShareScreenshot());
}

void NativeShareScrript::OnDisable() { isProcessing = false; }

engine::Routine NativeShareScrript::ShareScreenshot() {
    isProcessing = true;
    co_await engine::EndOfFrame{};
    // The data folder ends in a slash, so joining is appending.
    engine::Log::Debug(engine::Platform::DataFolder() + ScreenshotName(engine::Platform::NowLocal()));

    try {
        engine::AndroidJavaObject intent(kIntentClass);
        intent.Call("setAction", {engine::AndroidJavaObject::GetStatic(kIntentClass, "ACTION_SEND")});
        intent.Call("putExtra", {engine::AndroidJavaObject::GetStatic(kIntentClass, "EXTRA_TEXT"), Message()});
        intent.Call("setType", {"text/plain"});
        engine::AndroidBridge::CurrentActivity().Call("startActivity", intent);
    } catch (...) {
        // A refused intent must not leave the share button dead until the scene reloads.
        isProcessing = false;
        // Rethrown so that the failure still reaches whatever runs the coroutine.
        throw;
    }
    isProcessing = false;
}

}  // namespace game
