/*
 * Follows a share from the button tap to the Android intent it sends, then checks the bridge that
 * carries the intent. The fixture tests load the share scene, call shareImage by name, run a frame
 * and read the captured log, where a started intent appears as a debug line. The tap only marks
 * the share as pending, so what is checked before RunFrames differs from what is checked after it.
 * The two bridge tests work without the fixture, and the clipboard one restores the engine
 * settings it changes.
 */
#include "game/menus/NativeShareScrript.h"

#include <SDL.h>

#include <cstdlib>
#include <regex>

#include "game/menus/StoreLinks.h"
#include "tests/game/menus/MenusFixture.h"

namespace game {
namespace {

class ShareTest : public fixtures::MenusFixture {
protected:
    void Open() {
        Load("share.json");
        RunFrames(1);
    }
    static NativeShareScrript& Share() { return Component<NativeShareScrript>("/Share"); }
    std::vector<std::string> Intents() const { return Lines("debug android: startActivity"); }
    // The whole log line is compared, so the order of action, type and extra counts too. The \\n
    // stands for a backslash and an n, because the log escapes the real line break in Message().
    std::string ExpectedIntent() const {
        return "debug android: startActivity action=android.intent.action.SEND type=text/plain extra "
               "android.intent.extra.TEXT=\"Zelvora Download the game on play store at \\n " +
               StoreLinks::GamePage() + "\"";
    }
};

TEST_F(ShareTest, TheMessageIsTheTitleThenTheStoreLineWithNothingBetween) {
    NativeShareScrript share;
    EXPECT_EQ(share.shareText, "Zelvora ");
    EXPECT_EQ(share.Message(), "Zelvora Download the game on play store at \n " + StoreLinks::GamePage());
}

TEST_F(ShareTest, PictureNamesUseTwoDigitFieldsAndTheTwentyFourHourClock) {
    struct Case {
        engine::LocalDateTime at;
        const char* name;
    };
    // The cases pin the padding: 9:05:07 becomes 090507, hour 21 stays 21, and the year 987
    // becomes 0987.
    const Case cases[] = {{{2026, 3, 3, 9, 5, 7}, "2026-03-03-090507.png"},
                          {{2026, 12, 23, 21, 0, 0}, "2026-12-23-210000.png"},
                          {{987, 1, 1, 0, 0, 59}, "0987-01-01-000059.png"}};
    for (const Case& c : cases) EXPECT_EQ(NativeShareScrript::ScreenshotName(c.at), c.name);
}

TEST_F(ShareTest, AShareLogsAPictureNameInTheDataFolderAndSendsOneIntent) {
    Open();
    // Drops what loading the scene logged, so the counts below belong to the shares alone.
    lines.clear();
    Call(Share(), "shareImage");
    Call(Share(), "shareImage");  // a second tap in the same frame
    // The first tap raises the flag and the second finds it raised, which is why two calls leave
    // one intent and one picture name.
    EXPECT_TRUE(Share().isProcessing);
    EXPECT_TRUE(Intents().empty()) << "the share waits for the end of the frame";
    RunFrames(1);
    EXPECT_EQ(Intents(), std::vector<std::string>{ExpectedIntent()});
    EXPECT_FALSE(Share().isProcessing);
    // The picture's path is logged starting with the data folder. The size is asserted because
    // pictures[0] is read next.
    const std::vector<std::string> pictures = Lines("debug " + engine::Platform::DataFolder());
    ASSERT_EQ(pictures.size(), 1u) << testing::PrintToString(lines);
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole line.
    const std::string name = pictures[0].substr(pictures[0].rfind('/') + 1);
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{4}-\d{2}-\d{2}-\d{6}\.png)"))) << name;
    Call(Share(), "shareImage");
    RunFrames(1);
    // The log was not cleared in between, so 2 is the first share plus this one.
    EXPECT_EQ(Intents().size(), 2u) << "the button works again";
}

TEST_F(ShareTest, ARefusedIntentIsLoggedAndLeavesTheButtonUsable) {
    Open();
    engine::AndroidBridge::SetFailing(true);
    Call(Share(), "shareImage");
    RunFrames(1);
    EXPECT_TRUE(Intents().empty());
    // The refusal costs one error line, and the flag must still drop, or the next tap would be
    // ignored.
    EXPECT_EQ(Lines("error ").size(), 1u) << testing::PrintToString(lines);
    EXPECT_FALSE(Share().isProcessing);
    engine::AndroidBridge::SetFailing(false);
    Call(Share(), "shareImage");
    RunFrames(1);
    // Comparing the full list also shows that the refused share is not sent late.
    EXPECT_EQ(Intents(), std::vector<std::string>{ExpectedIntent()});
}

TEST_F(ShareTest, HidingTheButtonMidShareDoesNotBlockTheNextShare) {
    Open();
    Call(Share(), "shareImage");
    // Hidden before the frame ends, the object loses its pending share. The flag must not stay
    // raised, or the share after showing it again would do nothing.
    Object("/Share").SetActive(false);
    RunFrames(1);
    EXPECT_TRUE(Intents().empty());
    Object("/Share").SetActive(true);
    Call(Share(), "shareImage");
    RunFrames(1);
    EXPECT_EQ(Intents().size(), 1u);
}

TEST(AndroidBridgeTest, TheStandInRefusesWhatItDoesNotKnow) {
    EXPECT_THROW(engine::AndroidJavaObject("android.net.Uri"), engine::AndroidException);
    EXPECT_THROW(engine::AndroidJavaObject::GetStatic("android.content.Intent", "ACTION_VIEW"),
                 engine::AndroidException);
    engine::AndroidJavaObject intent("android.content.Intent");
    EXPECT_THROW(intent.Call("setData", {"x"}), engine::AndroidException);
    EXPECT_THROW(intent.Call("putExtra", {"only a key"}), engine::AndroidException);
    engine::AndroidJavaObject activity = engine::AndroidBridge::CurrentActivity();
    EXPECT_THROW(activity.Call("startActivity", intent), engine::AndroidException) << "an intent needs an action";
    // startActivity belongs to the activity; an intent as the receiver is refused.
    EXPECT_THROW(intent.Call("startActivity", activity), engine::AndroidException);
}

TEST(AndroidBridgeTest, WithAWindowTheSharedTextAlsoGoesToTheClipboard) {
    // The desktop has no share sheet; windowed, the text extra is copied for the player.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // SDL needs its video subsystem for the clipboard. Stopping here on failure leaves the engine
    // settings untouched.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const bool wasHeadless = engine::Platform::Headless();
    engine::Platform::Configure(false, "");
    engine::Log::SetStderr(false);
    std::vector<std::string> debug;
    // The listener holds a reference to the local vector, so it must be removed before the test
    // returns.
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Debug) debug.emplace_back(text);
    });
    const std::string message = "Zelvora \"quoted\" \\ and\n a second line";
    engine::AndroidJavaObject intent("android.content.Intent");
    intent.Call("setAction", {engine::AndroidJavaObject::GetStatic("android.content.Intent", "ACTION_SEND")});
    intent.Call("putExtra", {engine::AndroidJavaObject::GetStatic("android.content.Intent", "EXTRA_TEXT"), message});
    intent.Call("setType", {"text/plain"});
    engine::AndroidBridge::CurrentActivity().Call("startActivity", intent);
    // SDL hands over memory that the caller must release with SDL_free, so the text is copied into
    // a string first.
    char* clipboard = SDL_GetClipboardText();
    const std::string copied = clipboard ? clipboard : "";
    SDL_free(clipboard);
    engine::Log::RemoveListener(listener);
    engine::Log::SetStderr(true);
    engine::Platform::Configure(wasHeadless, "");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    EXPECT_EQ(copied, message);
    // The log keeps the intent on one line, with its quotes, backslashes and line breaks escaped.
    EXPECT_EQ(debug, std::vector<std::string>{"android: startActivity action=android.intent.action.SEND type=text/plain "
                                              "extra android.intent.extra.TEXT=\"Zelvora \\\"quoted\\\" "
                                              "\\\\ and\\n a second line\""});
}

}  // namespace
}  // namespace game
