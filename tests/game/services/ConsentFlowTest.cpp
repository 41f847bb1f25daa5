/*
 * Plays the consent sequence of the first scene against a temporary folder of pictures and an
 * enciphered privacy text, and checks which screens are active, what they display and when the
 * menu scene follows. SetUp fills the folder and points the platform at it; StartFirstScene then
 * writes both scene files and loads the first. Tests change preferences or damage files before the
 * step that reads them, then press the controller's buttons or run frames. The deciphered text and
 * its read-once flag are static, so they pass from one scene to the next and must be reset to
 * force a new read.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/crypto/TextCipher.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AGameUtils.h"
#include "game/services/AdsConsentFirstController.h"
#include "game/services/PrivacyTextGetter.h"
#include "game/services/StreamingAssetFiles.h"
#include "game/services/Privacy_PolicyUIText.h"
#include "tests/game/services/ServicesFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The line break makes the comparisons cover text of more than one line.
const std::string kPolicy = "Test privacy policy.\nWe keep your progress on your device.";
const std::string kPassphrase = "T3stPassphrase16";

// The first scene: the consent screens, the splash and a privacy label. `{ADS}` is replaced by
// the facade's object (or nothing).
constexpr const char* kFirstScene = R"({"scene": "First", "objects": [
  {ADS}
  {"name": "Ids", "components": [{"type": "GameId", "fields": {"gameid": "abc"}}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "AdsConsentFirstController", "fields": {"consentad_untickpanel": "/Canvas/Untick",
      "consenttad_tickpanel": "/Canvas/Tick", "UserSplash": "/Canvas/Splash"}},
    {"type": "Privacy_PolicyUIText", "fields": {"privacyUI": ["/Canvas/Label"]}},
    {"type": "PrivacyTextGetter", "fields": {"G_loadingsplash": "/Canvas/Loading"}}],
   "children": [
    {"name": "Splash", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]},
    {"name": "Untick", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]},
    {"name": "Tick", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]},
    {"name": "Loading", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]},
    {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "authored"}}]}]}]})";

// The trailing comma belongs to the snippet, so the object list stays valid JSON both with it and
// with nothing in its place.
constexpr const char* kFacade =
    R"({"name": "Services", "components": [{"type": "VarloAds"}, {"type": "PlayerPrefManager"}]},)";

// Both labels start as "menu", which tells a label that was filled, even with empty text, from one
// left alone.
constexpr const char* kMenuScene = R"({"scene": "Menu", "objects": [
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "Privacy_PolicyUIText", "fields": {"privacyUI": ["/Canvas/PanelText", "/Canvas/Other"]}}],
   "children": [
    {"name": "PanelText", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "menu"}}]},
    {"name": "Other", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "menu"}}]}]}]})";

class ConsentFlowTest : public fixtures::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Left over from an earlier test, a true flag would stop the privacy text from being read
        // again.
        Privacy_PolicyUIText::check = false;
        Privacy_PolicyUIText::result.clear();
        // The passphrase is a static shared by the whole process. It is swapped for the test's
        // own, with which the text below is enciphered, and put back in TearDown.
        savedPassphrase_ = AGameUtils::Cipher_Passwords;
        AGameUtils::Cipher_Passwords = kPassphrase;
        // The process number keeps test processes that run side by side out of each other's
        // folder. Clearing it first removes what an earlier process with the same number may have
        // left.
        root_ = fs::temp_directory_path() / ("zelvora-consent-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(Streaming());
        // The copies get the prefix "abc" because the first scene's GameId component sets that
        // gameid, and file names are looked up as prefix plus name: "abcConsentS1.jpg".
        for (const char* name : {"ConsentS1.jpg", "ConsentS2.jpg", "UserSplash.jpg"}) {
            fs::copy_file(fs::path(ZELVORA_SOURCE_ASSETS) / "streaming" / ("Zelvora" + std::string(name)),
                          Streaming() / ("abc" + std::string(name)));
        }
        WritePolicy(engine::TextCipher::Encrypt(kPolicy, kPassphrase));
        engine::Platform::SetStreamingAssetsFolder(Streaming().string());
    }

    void TearDown() override {
        engine::Platform::SetStreamingAssetsFolder("");
        // The Android test changes the kind for the whole process. Restoring it here also covers a
        // test that stops early on a failed assertion.
        engine::Platform::SetKind(engine::PlatformKind::Desktop);
        AGameUtils::Cipher_Passwords = savedPassphrase_;
        ServicesFixture::TearDown();
        fs::remove_all(root_);
    }

    fs::path Streaming() const { return root_ / "streaming"; }
    // Replaces the earlier content. The temporary stream closes at the end of the statement, so
    // the text is complete on disk before a scene reads it.
    void WritePolicy(const std::string& text) { std::ofstream(Streaming() / "abcUserContent.txt") << text; }

    // Writes the two scenes, makes them build positions 0 and 1, and starts the first.
    void StartFirstScene(bool withFacade = true) {
        std::string first = kFirstScene;
        // 5 is the length of the marker. The marker has to be present in the scene text, because
        // replace throws when find returns npos.
        first.replace(first.find("{ADS}"), 5, withFacade ? kFacade : "");
        std::ofstream(root_ / "first.json") << first;
        std::ofstream(root_ / "menu.json") << kMenuScene;
        // The order gives the positions: 0 is loaded here, and 1 is the scene that follows the
        // splash.
        engine_->scenes().SetBuildTable({{"First", (root_ / "first.json").string(), {}},
                                         {"Menu", (root_ / "menu.json").string(), {}}});
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(engine_->scenes().LoadNow(0));
        // Callers look at sprites and labels straight after this call, so these two frames have to
        // be enough for the components to start and the files to load.
        RunFrames(2);
    }

    // Looked up on each call, since a reference would not outlive its scene. Usable only while the
    // first scene is active: the menu's /Canvas has no such component.
    AdsConsentFirstController& Controller() { return *Object("/Canvas").GetComponent<AdsConsentFirstController>(); }
    static engine::Image& ImageOf(const std::string& path) { return *Object(path).GetComponent<engine::Image>(); }
    static std::string TextOf(const std::string& path) { return Object(path).GetComponent<engine::Text>()->text; }
    std::string ActiveScene() const { return engine_->scenes().ActiveScene()->name(); }
    // Compares whole lines, and over the entire log, so a test that repeats a start must clear
    // `lines` before asking whether something was logged.
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::string PicturePath(const char* name) const { return (Streaming() / ("abc" + std::string(name))).string(); }

    fs::path root_;
    std::string savedPassphrase_;
};

TEST_F(ConsentFlowTest, FirstStartAsksTicksAndConfirmsThenOpensTheMenu) {
    StartFirstScene();
    EXPECT_EQ(engine::Prefs::GetString("GameId"), "abc");
    EXPECT_FALSE(Object("/Canvas/Splash").activeSelf());
    EXPECT_TRUE(Object("/Canvas/Untick").activeSelf());
    EXPECT_FALSE(Object("/Canvas/Tick").activeSelf());
    // The prefix is joined to the file name; desktop addresses start with "file:///".
    EXPECT_EQ(Controller().ImagePath1(), "file:///" + Streaming().string() + "/abcConsentS1.jpg");
    // A fatal check, because the path of this sprite is read just below.
    ASSERT_TRUE(ImageOf("/Canvas/Untick").sprite);
    EXPECT_TRUE(ImageOf("/Canvas/Untick").enabled());
    EXPECT_EQ(ImageOf("/Canvas/Untick").sprite->path(), PicturePath("ConsentS1.jpg"));
    EXPECT_EQ(ImageOf("/Canvas/Tick").sprite->path(), PicturePath("ConsentS2.jpg"));
    EXPECT_EQ(ImageOf("/Canvas/Splash").sprite->path(), PicturePath("UserSplash.jpg"));
    EXPECT_EQ(TextOf("/Canvas/Label"), kPolicy);  // the first scene's privacy label

    struct Step {
        void (AdsConsentFirstController::*control)();
        bool untick, tick;
    };
    // Goes forward, back and forward again, so each button is seen to undo the other, and ends on
    // the ticked screen from which the consent is confirmed.
    for (const Step& step : {Step{&AdsConsentFirstController::On_tickbutton, false, true},
                             Step{&AdsConsentFirstController::On_Untickbutton, true, false},
                             Step{&AdsConsentFirstController::On_tickbutton, false, true}}) {
        (Controller().*step.control)();
        EXPECT_EQ(Object("/Canvas/Untick").activeSelf(), step.untick);
        EXPECT_EQ(Object("/Canvas/Tick").activeSelf(), step.tick);
    }
    // Ticking alone stores nothing; only the confirmation writes the preference that later starts
    // read.
    EXPECT_EQ(engine::Prefs::GetInt("ConsentAd"), 0);
    Controller().On_consentokbutton();
    EXPECT_EQ(engine::Prefs::GetInt("ConsentAd"), 1);
    EXPECT_TRUE(Object("/Canvas/Splash").activeSelf());
    EXPECT_FALSE(Object("/Canvas/Untick").activeSelf());
    EXPECT_FALSE(Object("/Canvas/Tick").activeSelf());
    EXPECT_TRUE(Logged("info ads: show banner 0"));

    // The text was read once: the menu's labels reuse it even with the file gone.
    fs::remove(Streaming() / "abcUserContent.txt");
    // Brackets the change of scene: 358 frames after the confirmation the first scene is still
    // active, and by frame 361 the menu has replaced it.
    RunFrames(60 * 6 - 2);
    EXPECT_EQ(ActiveScene(), "First");
    RunFrames(3);
    ASSERT_EQ(ActiveScene(), "Menu");
    // The menu's labels are checked only after it has had a frame of its own to fill them.
    RunFrames(1);
    EXPECT_EQ(TextOf("/Canvas/PanelText"), kPolicy);
    EXPECT_EQ(TextOf("/Canvas/Other"), kPolicy);
}

TEST_F(ConsentFlowTest, LaterStartsShowTheSplashWithABannerAndSkipTheConsent) {
    // Stored before the scene starts, because the choice between consent screens and splash is
    // made at start-up.
    engine::Prefs::SetInt("ConsentAd", 1);
    StartFirstScene();
    EXPECT_FALSE(Object("/Canvas/Untick").activeSelf());
    EXPECT_FALSE(Object("/Canvas/Tick").activeSelf());
    EXPECT_TRUE(Object("/Canvas/Splash").activeSelf());
    EXPECT_EQ(ImageOf("/Canvas/Splash").sprite->path(), PicturePath("UserSplash.jpg"));
    // No sprite at all shows that the consent pictures are not even loaded when the consent is
    // already given.
    EXPECT_FALSE(ImageOf("/Canvas/Untick").sprite);
    EXPECT_TRUE(Logged("info ads: show banner 0"));
    EXPECT_EQ(TextOf("/Canvas/Label"), "authored");  // the first scene leaves it for later
    // Still false, so the text has not been read yet. The menu does the reading, which is the
    // reverse of a first start.
    EXPECT_FALSE(Privacy_PolicyUIText::check);
    RunFrames(60 * 6);
    ASSERT_EQ(ActiveScene(), "Menu");
    RunFrames(1);
    EXPECT_EQ(TextOf("/Canvas/PanelText"), kPolicy);
    EXPECT_TRUE(Privacy_PolicyUIText::check);
}

TEST_F(ConsentFlowTest, AMissingFirstPictureLeavesTheScreenAsAuthored) {
    fs::remove(Streaming() / "abcConsentS1.jpg");
    StartFirstScene();
    // The message and the path are joined with nothing between them, and the comparison needs the
    // exact line.
    EXPECT_TRUE(Logged("info filenotfoundfile not found: " + PicturePath("ConsentS1.jpg")));
    EXPECT_FALSE(ImageOf("/Canvas/Untick").enabled());
    EXPECT_FALSE(ImageOf("/Canvas/Untick").sprite);
    EXPECT_TRUE(ImageOf("/Canvas/Tick").sprite);  // the others still load
}

TEST_F(ConsentFlowTest, APictureCutShortIsUnreadableAndTheScreenStaysAsAuthored) {
    struct Case {
        const char* name;
        std::size_t keep;  // bytes kept of the first consent picture
    };
    // Measured while the copy is still complete, before the loop begins to shorten it.
    const std::uintmax_t whole = fs::file_size(PicturePath("ConsentS1.jpg"));
    // Three depths of damage. Dropping the last 2 bytes removes just the marker that ends a JPEG,
    // so even a picture with nearly all its data must be refused.
    const Case cases[] = {{"header only", 177}, {"half", whole / 2}, {"without its end marker", whole - 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the full picture for each case. Without this the second case would start from
        // 177 bytes, and resize_file would lengthen the file with zeros instead of cutting it.
        fs::copy_file(fs::path(ZELVORA_SOURCE_ASSETS) / "streaming" / "ZelvoraConsentS1.jpg", PicturePath("ConsentS1.jpg"),
                      fs::copy_options::overwrite_existing);
        fs::resize_file(PicturePath("ConsentS1.jpg"), c.keep);
        lines.clear();
        StartFirstScene();
        // Only the beginning of the line is compared; the reason that follows the colon is left
        // open.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("info filenotfoundunreadable picture " + PicturePath("ConsentS1.jpg") + ": ", 0) == 0;
        })) << testing::PrintToString(lines);
        EXPECT_FALSE(ImageOf("/Canvas/Untick").enabled());
        EXPECT_FALSE(ImageOf("/Canvas/Untick").sprite);
        EXPECT_TRUE(ImageOf("/Canvas/Tick").sprite);  // the others still load
        EXPECT_TRUE(ImageOf("/Canvas/Splash").sprite);
    }
}

TEST_F(ConsentFlowTest, ASplashPictureCutShortLeavesTheLoadingScreenAsAuthored) {
    StartFirstScene();
    // Cut after the first scene has loaded its splash from the intact file, so the failure
    // expected below can come only from the getter reading the file again.
    fs::resize_file(PicturePath("UserSplash.jpg"), 177);
    lines.clear();
    Object("/Canvas").GetComponent<PrivacyTextGetter>()->onloadprivacycontent();
    RunFrames(1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind("info filenotfoundunreadable picture " + PicturePath("UserSplash.jpg") + ": ", 0) == 0;
    })) << testing::PrintToString(lines);
    EXPECT_FALSE(ImageOf("/Canvas/Loading").enabled());
    EXPECT_FALSE(ImageOf("/Canvas/Loading").sprite);
}

TEST_F(ConsentFlowTest, APrefixWithASeparatorReachesNoFileOutsideTheFolder) {
    // Joined to the name, this prefix would give "../abcUserContent.txt", one level above the
    // streaming folder. Path has to throw rather than return such an address.
    LoadScene(R"({"scene": "Evil", "objects": [{"name": "Ids", "components": [{"type": "GameId", "fields": {"gameid": "../abc"}}]}]})");
    EXPECT_THROW(StreamingAssetFiles::Path("UserContent.txt"), std::runtime_error);
}

TEST_F(ConsentFlowTest, APrivacyTextThatCannotBeDecipheredKeepsTheLabels) {
    struct Case {
        const char* name;
        std::string content;
    };
    // Each case gets past a different check: well-formed text under a wrong passphrase of the same
    // length, text that is not encoded at all, and a valid beginning cut at 100 characters.
    const Case cases[] = {
        {"another passphrase", engine::TextCipher::Encrypt(kPolicy, "An0therPassphras")},
        {"not Base64", "this is plain text, not an enciphered one"},
        {"truncated", engine::TextCipher::Encrypt(kPolicy, kPassphrase).substr(0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both statics are reset for each case, since the previous failure left the flag set and
        // would keep this case's file from being read.
        Privacy_PolicyUIText::check = false;
        Privacy_PolicyUIText::result.clear();
        WritePolicy(c.content);
        lines.clear();
        StartFirstScene();
        EXPECT_EQ(TextOf("/Canvas/Label"), "authored");
        EXPECT_TRUE(Privacy_PolicyUIText::result.empty());
        // The flag is set even though deciphering failed, so a bad file is tried once and not
        // again in each scene.
        EXPECT_TRUE(Privacy_PolicyUIText::check);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("error Privacy_PolicyUIText.Start on /Canvas: ", 0) == 0;
        }));
    }
    // Later scenes put the empty text into their labels and do not ask again.
    WritePolicy(engine::TextCipher::Encrypt(kPolicy, kPassphrase));
    // The file is readable again by now, so the empty menu label below proves that the failed
    // attempt was remembered and not repeated.
    Controller().On_consentokbutton();
    RunFrames(60 * 6 + 2);
    ASSERT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(TextOf("/Canvas/PanelText"), "");
}

TEST_F(ConsentFlowTest, AndroidFetchesThePlainPathsInRoutines) {
    engine::Platform::SetKind(engine::PlatformKind::Android);
    StartFirstScene();
    EXPECT_EQ(Controller().ImagePath1(), PicturePath("ConsentS1.jpg"));
    EXPECT_EQ(ImageOf("/Canvas/Untick").sprite->path(), PicturePath("ConsentS1.jpg"));
    EXPECT_EQ(TextOf("/Canvas/Label"), kPolicy);

    auto& getter = *Object("/Canvas").GetComponent<PrivacyTextGetter>();
    // The content is static too. With it emptied and the file removed, the getter has to go
    // through its missing-file path, and the splash picture must still load after that.
    PrivacyTextGetter::privacy_Content.clear();
    fs::remove(Streaming() / "abcUserContent.txt");
    lines.clear();
    getter.onloadprivacycontent();
    RunFrames(1);
    EXPECT_TRUE(Logged("info filenotfound"));
    EXPECT_EQ(getter.ImagePath(), PicturePath("UserSplash.jpg"));
    EXPECT_EQ(ImageOf("/Canvas/Loading").sprite->path(), PicturePath("UserSplash.jpg"));
}

TEST_F(ConsentFlowTest, PrivacyTextGetterOnTheDesktop) {
    StartFirstScene();
    auto& getter = *Object("/Canvas").GetComponent<PrivacyTextGetter>();
    getter.onloadprivacycontent();
    // On the desktop the text is there as soon as the call returns; the picture needs the frame
    // run below.
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, kPolicy);
    EXPECT_EQ(getter.ImagePath(), "file:///" + PicturePath("UserSplash.jpg"));
    RunFrames(1);
    EXPECT_EQ(ImageOf("/Canvas/Loading").sprite->path(), PicturePath("UserSplash.jpg"));
}

TEST_F(ConsentFlowTest, TheSplashWaitsWithoutABannerWhenAdsAreRemovedOrMissing) {
    struct Case {
        bool facade;
        int removeAds;
        bool failLine;
    };
    // Removed ads are a normal state and log nothing, while a missing facade writes the failure
    // line. Neither may hold up the splash, so both cases must still reach the menu.
    for (const Case c : {Case{true, 1, false}, Case{false, 0, true}}) {
        SCOPED_TRACE(c.facade);
        engine::Prefs::SetInt("ConsentAd", 1);
        engine::Prefs::SetInt("RemoveAds", c.removeAds);
        lines.clear();
        StartFirstScene(c.facade);
        EXPECT_FALSE(Logged("info ads: show banner 0"));
        EXPECT_EQ(Logged("info Pre Splash Screen Fail ShowBigBannerTopLeft"), c.failLine);
        RunFrames(60 * 6);
        EXPECT_EQ(ActiveScene(), "Menu");
    }
}

}  // namespace
}  // namespace game
