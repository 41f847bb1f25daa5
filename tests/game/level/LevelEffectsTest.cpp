/*
 * Checks what a level shows and plays over time: the countdown with its alert, the typed briefing,
 * the fade and the storm sky. The scene tests set up a level, move time on by frames or seconds,
 * and read the components by path. Staging alone already sets off the briefing and the storm,
 * while the countdown waits until the level is started, which Run does in the same call. The
 * expected times assume 60 frames a second, so checks sit a little before or after a change.
 */
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/level/FadeInOut.h"
#include "game/level/TextReading.h"
#include "game/level/Timer.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

constexpr engine::Color kAlertRed{1, 0, 0, 1};

class LevelEffectsTest : public fixtures::LevelFixture {
protected:
    void Run(int level) { StageAndStart(level); }
    static Timer& Countdown() { return Component<Timer>("/Canvas/Timebg"); }
    static engine::Text& Label() { return Component<engine::Text>("/Canvas/Timebg"); }
    static bool AlertPlaying() { return Component<engine::AudioSource>("/TimeAlert").isPlaying(); }
};

TEST_F(LevelEffectsTest, TheCountdownShowsWholeMinutesAndRoundedSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Minutes are cut and seconds rounded on their own, without a leading zero: 125.3 leaves 5.3
    // and shows 2:5, 119.6 leaves 59.6 and shows 1:60. A half rounds up, so 60.5 shows 1:1.
    const Case cases[] = {{360, "6:0"},   {200, "3:20"}, {125.3f, "2:5"}, {119.6f, "1:60"}, {59.7f, "0:60"},
                          {59.4f, "0:59"}, {60.5f, "1:1"}, {9.49f, "0:9"}, {0.2f, "0:0"},   {540, "9:0"}};
    for (const Case& c : cases) EXPECT_EQ(Timer::Display(c.seconds), c.shown) << c.seconds;
}

TEST_F(LevelEffectsTest, TheCountdownShowsTheTimeBeforeEachFramesStepAndRunsOnlyOnceStarted) {
    Stage(1, 1);
    RunFrames(60);
    EXPECT_EQ(Countdown().time, 0.0f);
    Call(Play(), "StartLevel");
    RunFrames(1);
    // The text is written before the step. Written after it, 359.98 would show 5:60.
    EXPECT_EQ(Label().text, "6:0");
    RunSeconds(240);
    EXPECT_EQ(Label().text, "2:0");
}

TEST_F(LevelEffectsTest, TheAlertBlinksRedAndWhiteWithItsSoundAndFreezesWhilePaused) {
    Run(1);
    Countdown().time = 10.2f;
    ASSERT_TRUE(RunUntil([] { return Countdown().time <= 10; }));
    EXPECT_EQ(Label().color, kAlertRed);
    EXPECT_TRUE(AlertPlaying());
    RunSeconds(0.5);
    EXPECT_EQ(Label().color, engine::Color::White());
    RunSeconds(0.5);
    EXPECT_EQ(Label().color, kAlertRed);
    Call(Play(), "Pause");
    const float left = Countdown().time;
    RunSeconds(2);
    EXPECT_EQ(Countdown().time, left);
    EXPECT_EQ(Label().color, kAlertRed);
    Call(Play(), "Resume");
    RunSeconds(0.55);
    EXPECT_EQ(Label().color, engine::Color::White());
    // A loss ends the blink at its next half-step; the sound is held by the audio pause.
    Manager::Instance().gameOver = true;
    Call(Play(), "GameOver");
    // 0.6 s is longer than a half-step of 0.5 s, so the blink has ended by then, and the colour it
    // stopped at must stay.
    RunSeconds(0.6);
    const engine::Color settled = Label().color;
    // The source may still count as playing, provided that the whole audio system is paused.
    EXPECT_FALSE(Component<engine::AudioSource>("/TimeAlert").isPlaying() && !engine::AudioSystem::Get().paused());
    RunSeconds(2);
    EXPECT_EQ(Label().color, settled);
}

TEST_F(LevelEffectsTest, AWinStopsTheCountdownButNotTheBlink) {
    Run(3);
    Countdown().time = 5;
    // Two frames at 5 seconds left are enough to start the alert before the win.
    RunFrames(2);
    Call(Play(), "LevelComplete");
    const float left = Countdown().time;
    const engine::Color before = Label().color;
    RunSeconds(0.5);
    EXPECT_EQ(Countdown().time, left);
    EXPECT_NE(Label().color, before);
    EXPECT_TRUE(AlertPlaying());
}

TEST_F(LevelEffectsTest, ReachingZeroTimesOutOnce) {
    Run(1);
    Countdown().time = 0.05f;
    // 0.05 s is gone after about three frames; the others run past zero and would log the line
    // again if the time-out repeated.
    RunFrames(10);
    EXPECT_TRUE(Manager::Instance().gameOver);
    EXPECT_TRUE(Active("/Canvas/TimeOverPanel"));
    EXPECT_EQ(Count("info analytics: level_started_GP_TimesUP_1"), 1);
}

TEST_F(LevelEffectsTest, TheBriefingIsTypedAfterASecondAtSeventyMillisecondsACharacter) {
    struct Case {
        int level;
        const char* path;
    };
    for (const Case c : {Case{6, "/Canvas/StoryPanel/Text"}, Case{2, "/Canvas/StoryPanel1/Text"},
                         Case{1, "/Canvas/StoryPanel/Text"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::Prefs::SetInt(keys::kCustomCar2, 3);
        Stage(c.level, 1);
        engine::Text& text = Component<engine::Text>(c.path);
        // Typing appends to what the label already holds, hence the + 2 in the size checks below.
        text.text = "> ";
        const std::string sentence = TextReading::Briefing(c.level);
        // The nominal end, which passes before the text is complete: 0.07 s is 4.2 frames and so
        // takes 5. For the 105 characters of level 1 that is 8.35 s against 9.75 s.
        const double done = 1.0 + 0.07 * static_cast<double>(sentence.size());
        RunSeconds(0.9);
        EXPECT_EQ(text.text, "> ");
        EXPECT_FALSE(Component<engine::AudioSource>("/TypingSound").isPlaying());
        RunSeconds(done - 0.9 - 0.1);
        EXPECT_TRUE(Component<engine::AudioSource>("/TypingSound").isPlaying());
        EXPECT_LT(text.text.size(), sentence.size() + 2);
        // A 0.07 s wait lasts five frames at 60 frames per second.
        const double framed = 1.0 + 5.0 / 60.0 * static_cast<double>(sentence.size());
        RunSeconds(framed - done);
        EXPECT_LT(text.text.size(), sentence.size() + 2);
        RunSeconds(0.15);
        EXPECT_EQ(text.text, "> " + sentence);
        EXPECT_FALSE(Component<engine::AudioSource>("/TypingSound").isPlaying());
    }
    EXPECT_EQ(TextReading::Briefing(6), "Unload Car from lifter");
    EXPECT_EQ(TextReading::Briefing(7), TextReading::Briefing(6));
    EXPECT_EQ(TextReading::Briefing(3), TextReading::Briefing(1));
    EXPECT_EQ(TextReading::Briefing(1).size(), 105u);
}

TEST_F(LevelEffectsTest, ClosingTheBriefingWhileTypingStopsTheSoundAndTheText) {
    Stage(5, 1);
    RunSeconds(1.5);
    engine::Text& text = Component<engine::Text>("/Canvas/StoryPanel/Text");
    ASSERT_FALSE(text.text.empty());
    Call(Play(), "StartLevel");
    EXPECT_FALSE(Component<engine::AudioSource>("/TypingSound").isPlaying());
    const std::string shown = text.text;
    RunSeconds(3);
    EXPECT_EQ(text.text, shown);
}

TEST_F(LevelEffectsTest, OneFadeDarkensInASecondHoldsAndClearsOverAboutFourSeconds) {
    Stage(3, 1);
    engine::CanvasGroup& group = Component<engine::CanvasGroup>("/Canvas/Fade");
    Component<FadeInOut>("/Canvas/Fade").StartFading();
    EXPECT_EQ(group.alpha, 0.0f);
    RunSeconds(0.5);
    EXPECT_NEAR(group.alpha, 0.5f, 0.05f);
    RunSeconds(0.45);
    EXPECT_GT(group.alpha, 0.9f);
    RunSeconds(0.6);  // 1.55 s: held
    EXPECT_GT(group.alpha, 0.97f);
    RunSeconds(2.1);  // about half way out
    // 3.65 s in. Clearing began soon after 1.55 s, so about two of its four seconds are over; at
    // 5.25 s a little is left and at 5.85 s nothing.
    EXPECT_NEAR(group.alpha, 0.5f, 0.1f);
    RunSeconds(1.6);
    EXPECT_GT(group.alpha, 0.0f);
    RunSeconds(0.6);
    EXPECT_EQ(group.alpha, 0.0f);
}

TEST_F(LevelEffectsTest, TheStormSkyFlashesEveryFivePointTwoSecondsAndTurnsWithGameTime) {
    Stage(5, 1);
    std::shared_ptr<engine::Material> sky = engine::RenderSettings::Skybox();
    ASSERT_EQ(sky, Play().rainSky);
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 1.4f);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 1.0f);
    RunSeconds(5.0);  // 5.25 s: the next flash
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 1.4f);
    EXPECT_NEAR(sky->GetFloat("_Rotation"), 2 * engine::Time::time(), 1e-3);
    Call(Play(), "Pause");
    const float turned = sky->GetFloat("_Rotation");
    RunSeconds(6);
    // The 6 s pause is longer than the 5.2 s between flashes, yet the flash caught by it does not
    // fade: both exposure and rotation wait for game time.
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 1.4f);
    EXPECT_EQ(sky->GetFloat("_Rotation"), turned);
}

TEST_F(LevelEffectsTest, ThunderRollsAfterEveryFlash) {
    Stage(5, 1);
    engine::AudioSource& thunder = Component<engine::AudioSource>("/Rain/Thunder");
    for (int flash = 0; flash < 2; ++flash) {
        SCOPED_TRACE(flash);
        EXPECT_FALSE(thunder.isPlaying()) << "the thunder follows the flash";
        RunSeconds(0.25);
        EXPECT_TRUE(thunder.isPlaying());
        // Stopped by hand so that the next round can tell new thunder from the old. One round
        // takes 5.25 s, so the second begins just after the flash at 5.2 s.
        thunder.Stop();
        RunSeconds(5.0);
    }
}

TEST_F(LevelEffectsTest, AStormWithoutASkyMaterialEndsItsFlashesWithOneErrorLine) {
    engine::Prefs::SetInt(keys::kCurrentLevel, 5);
    engine::Prefs::SetInt(keys::kCurrentCar, 1);
    Load("gameplay.json");
    // Set up without Stage, because the sky has to be taken away after the load and before the
    // first frame.
    Play().rainSky = nullptr;
    RunFrames(1);
    // 11 s covers two further flashes, at 5.2 s and 10.4 s; a single error line therefore means
    // that the routine ended and did not fail each time.
    RunSeconds(11);
    EXPECT_EQ(engine::RenderSettings::Skybox(), nullptr);
    EXPECT_EQ(Lines("error ").size(), 1u) << Errors();
    EXPECT_TRUE(Logged("error PG03GamePlay.routine on /Controller: the scene has no sky material")) << Errors();
    // The rest of the storm is staged and the level still starts.
    EXPECT_TRUE(Active("/Rain"));
    Call(Play(), "StartLevel");
    EXPECT_TRUE(Play().levelStarted);
}

TEST_F(LevelEffectsTest, LevelsWithoutStormLeaveTheSkyAlone) {
    Stage(6, 1);
    std::shared_ptr<engine::Material> sky = engine::RenderSettings::Skybox();
    RunSeconds(6);
    EXPECT_NE(sky, Play().rainSky);
    EXPECT_EQ(sky->GetFloat("_Exposure"), 1.0f);
    EXPECT_EQ(sky->GetFloat("_Rotation"), 0.0f);
}

}  // namespace
}  // namespace game
